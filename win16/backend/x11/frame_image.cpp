#include "backend/x11/frame_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "gdi/rect_ops.h"

namespace win16::x11 {
FrameImage::Channel FrameImage::ChannelOf(unsigned long mask) {
    if (mask == 0) return Channel{0, 0};
    return Channel{std::countr_zero(mask), std::popcount(mask)};
}

unsigned long FrameImage::Place(uint32_t value8, Channel c) {
    const unsigned long v = c.bits <= 8 ? value8 >> (8 - c.bits) : static_cast<unsigned long>(value8) << (c.bits - 8);
    return v << c.low;
}

FrameImage::FrameImage(X11Connection& x, int width, int height)
    : x_(x), width_(std::max(width, 1)), height_(std::max(height, 1)) {
    if (!(x_.HasShm() && CreateShared())) CreatePlain();
    red_ = ChannelOf(image_->red_mask);
    green_ = ChannelOf(image_->green_mask);
    blue_ = ChannelOf(image_->blue_mask);
}

FrameImage::~FrameImage() {
    if (shared_) {
        if (!x_.Dead()) {
            XShmDetach(x_.Dpy(), &shm_);
            // The server lets go of the segment before it is unmapped here.
            XSync(x_.Dpy(), False);
        }
        image_->data = nullptr;
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    } else {
        XDestroyImage(image_);
    }
}

bool FrameImage::CreateShared() {
    Display* dpy = x_.Dpy();
    image_ = XShmCreateImage(dpy, x_.ScreenVisual(), static_cast<unsigned>(x_.Depth()), ZPixmap, nullptr, &shm_,
                             static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    if (image_ == nullptr) return false;
    const size_t bytes = static_cast<size_t>(image_->bytes_per_line) * height_;
    shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm_.shmid >= 0) shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    if (shm_.shmid < 0 || shm_.shmaddr == reinterpret_cast<char*>(-1)) {
        if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    image_->data = shm_.shmaddr;
    shm_.readOnly = False;
    bool attached = false;
    const bool clean = x_.Quietly([&] { attached = XShmAttach(dpy, &shm_) != 0; });
    // Marked for removal once both sides hold it: it goes when both let go,
    // even if this process dies.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    if (!clean || !attached) {
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        shmdt(shm_.shmaddr);
        return false;
    }
    std::memset(image_->data, 0, bytes);
    shared_ = true;
    return true;
}

void FrameImage::CreatePlain() {
    Display* dpy = x_.Dpy();
    const int pad = BitmapPad(dpy);
    image_ = XCreateImage(dpy, x_.ScreenVisual(), static_cast<unsigned>(x_.Depth()), ZPixmap, 0, nullptr,
                          static_cast<unsigned>(width_), static_cast<unsigned>(height_), pad, 0);
    image_->data = static_cast<char*>(std::calloc(static_cast<size_t>(image_->bytes_per_line) * height_, 1));
}

bool FrameImage::NativeFormat() const {
    return image_->bits_per_pixel == 32 && image_->red_mask == 0xFF0000 && image_->green_mask == 0xFF00 &&
           image_->blue_mask == 0xFF && image_->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

bool FrameImage::GoesShared(const RECT& surface_rect, int scale) const {
    const long w = static_cast<long>(surface_rect.right - surface_rect.left) * scale;
    const long h = static_cast<long>(surface_rect.bottom - surface_rect.top) * scale;
    return shared_ && w * h >= kSharedPutPixels;
}

void FrameImage::AwaitLastPut() {
    if (!shared_ || last_put_ == 0 || x_.Dead()) return;
    if (LastKnownRequestProcessed(x_.Dpy()) < last_put_) XSync(x_.Dpy(), False);
    last_put_ = 0;
}

void FrameImage::StorePixel(int x, int y, uint32_t rgb) {
    const unsigned long pixel = Place((rgb >> 16) & 0xFF, red_) | Place((rgb >> 8) & 0xFF, green_) | Place(rgb & 0xFF, blue_);
    XPutPixel(image_, x, y, pixel);
}

RECT FrameImage::Load(const gdi::Surface& surface, const RECT& rect, int scale) {
    const RECT shown{0, 0, width_ / scale, height_ / scale};
    const RECT r = gdi::IntersectRects(gdi::IntersectRects(rect, shown), surface.Bounds());
    if (gdi::IsEmptyRect(r)) return RECT{0, 0, 0, 0};
    if (GoesShared(r, scale)) AwaitLastPut();
    const int columns = r.right - r.left;
    const int left = r.left * scale;
    const RECT whole{left, r.top * scale, left + columns * scale, r.bottom * scale};
    if (!NativeFormat()) {
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* source = surface.Row(y) + r.left;
            const int top = y * scale;
            for (int x = 0; x < columns; ++x)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) StorePixel(left + x * scale + dx, top + dy, source[x]);
        }
        return whole;
    }
    // Once the image holds what the window shows, only the columns of a row
    // that differ from it are copied and reported: a face whose eyes move
    // sends the eyes, not the face.
    const bool compare = holds_window_;
    RECT changed{width_, height_, 0, 0};
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* source = surface.Row(y) + r.left;
        const int top = y * scale;
        char* first_row = image_->data + static_cast<size_t>(top) * image_->bytes_per_line;
        auto* to = reinterpret_cast<uint32_t*>(first_row) + left;
        int first = 0, last = columns;
        if (compare) {
            while (first < columns && to[first * scale] == source[first]) ++first;
            if (first == columns) continue;
            while (to[(last - 1) * scale] == source[last - 1]) --last;
        }
        for (int x = first; x < last; ++x) std::fill_n(to + x * scale, scale, source[x]);
        for (int copy = 1; copy < scale; ++copy) {
            std::memcpy(first_row + static_cast<size_t>(copy) * image_->bytes_per_line + (left + first * scale) * 4,
                        to + first * scale, static_cast<size_t>((last - first) * scale) * 4);
        }
        changed = gdi::UnionRects(changed, RECT{left + first * scale, top, left + last * scale, top + scale});
    }
    // A new image starts blank while the window may still show older
    // pixels: it is trusted from the first load that covers all of it.
    if (whole.left == 0 && whole.top == 0 && whole.right >= width_ / scale * scale &&
        whole.bottom >= height_ / scale * scale)
        holds_window_ = true;
    return gdi::IsEmptyRect(changed) ? RECT{0, 0, 0, 0} : changed;
}

void FrameImage::Put(Drawable drawable, GC gc, const RECT& device) {
    const RECT r = gdi::IntersectRects(device, RECT{0, 0, width_, height_});
    if (gdi::IsEmptyRect(r) || x_.Dead()) return;
    const auto w = static_cast<unsigned>(r.right - r.left), h = static_cast<unsigned>(r.bottom - r.top);
    if (shared_ && static_cast<long>(w) * h >= kSharedPutPixels) {
        XShmPutImage(x_.Dpy(), drawable, gc, image_, r.left, r.top, r.left, r.top, w, h, False);
        last_put_ = NextRequest(x_.Dpy()) - 1;
    } else {
        XPutImage(x_.Dpy(), drawable, gc, image_, r.left, r.top, r.left, r.top, w, h);
    }
}

}  // namespace win16::x11
