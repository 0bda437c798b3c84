// The device pixels of one X window: a window's surface scaled up by
// pixel replication and converted to the visual's format, kept in shared
// memory where the server has MIT-SHM and shown from there.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "backend/x11/x11_connection.h"
#include "gdi/surface.h"

namespace win16::x11 {

class FrameImage {
public:
    // Device pixels from which an update goes through shared memory.
    static constexpr long kSharedPutPixels = 128 * 128;

    // Device pixels; at least 1 x 1.
    FrameImage(X11Connection& x, int width, int height);
    ~FrameImage();
    FrameImage(const FrameImage&) = delete;
    FrameImage& operator=(const FrameImage&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Shared() const { return shared_; }

    // Copies `rect` of the surface (surface pixels) in at `scale`, the
    // surface's corner on the image's; returns the device rectangle that
    // changed (empty when every pixel was already there).
    RECT Load(const gdi::Surface& surface, const RECT& rect, int scale);
    // Sends the device rectangle to the same place of `drawable`.
    void Put(Drawable drawable, GC gc, const RECT& device);

private:
    // Where a colour channel lies in a pixel of the visual.
    struct Channel {
        int low = 0;
        int bits = 8;
    };
    static Channel ChannelOf(unsigned long mask);
    static unsigned long Place(uint32_t value8, Channel channel);
    bool CreateShared();
    void CreatePlain();
    // Waits until the server has read the last shared put, so that the
    // pixels can change under it: a round trip, taken only before a large
    // update. A small one (a face's second) goes in the request itself,
    // which needs no waiting; at worst a shared put still being read shows
    // some of its new pixels a moment early.
    void AwaitLastPut();
    bool GoesShared(const RECT& surface_rect, int scale) const;
    void StorePixel(int x, int y, uint32_t rgb);
    bool NativeFormat() const;

    X11Connection& x_;
    int width_;
    int height_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool shared_ = false;
    unsigned long last_put_ = 0;
    // Whether every pixel has been loaded since the image was made.
    bool holds_window_ = false;
    Channel red_, green_, blue_;
};

}  // namespace win16::x11
