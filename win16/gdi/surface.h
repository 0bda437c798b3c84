// A framebuffer of 32-bit pixels, 0x00RRGGBB (the top byte is always 0).
// Each window draws into one of its own, every bitmap is one, and the
// display backend copies the damaged part of a window's surface to the
// screen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "win16/types.h"

namespace win16::gdi {

class Surface {
public:
    // A surface of at least 1 x 1 pixels (smaller sizes are raised to 1),
    // filled with `fill`.
    Surface(int width, int height, uint32_t fill = 0xFFFFFF);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    RECT Bounds() const { return RECT{0, 0, width_, height_}; }

    uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    std::span<const uint32_t> Pixels() const { return pixels_; }

    void Fill(uint32_t pixel);
    // New size; the pixels that stay inside keep their place, new ones get
    // `fill`. DCs on this surface must be made again afterwards.
    void Resize(int width, int height, uint32_t fill = 0xFFFFFF);

    // The part drawn since the last TakeDamage (empty when nothing was).
    void AddDamage(const RECT& r);
    RECT TakeDamage();
    bool Damaged() const { return damage_.right > damage_.left; }

    // Counted by the DC code, so that a surface knows whether any DC still
    // draws on it when it goes away.
    void NoteDCAttached() { ++attached_dcs_; }
    void NoteDCDetached() { --attached_dcs_; }
    int AttachedDCs() const { return attached_dcs_; }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    RECT damage_{};
    int attached_dcs_ = 0;
};

}  // namespace win16::gdi
