#include "gdi/surface.h"

#include <algorithm>

#include "gdi/rect_ops.h"
#include "gdi/surface_dc.h"

namespace win16::gdi {

Surface::Surface(int width, int height, uint32_t fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Surface::~Surface() {
    if (attached_dcs_ > 0) DetachSurfaceDCs(*this);
}

void Surface::Fill(uint32_t pixel) {
    std::fill(pixels_.begin(), pixels_.end(), pixel);
    AddDamage(Bounds());
}

void Surface::Resize(int width, int height, uint32_t fill) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint32_t> resized(static_cast<size_t>(width) * height, fill);
    const int keep_w = std::min(width, width_), keep_h = std::min(height, height_);
    for (int y = 0; y < keep_h; ++y) std::copy_n(Row(y), keep_w, resized.data() + static_cast<size_t>(y) * width);
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
    if (attached_dcs_ > 0) DetachSurfaceDCs(*this);
    damage_ = Bounds();
}

void Surface::AddDamage(const RECT& r) { damage_ = UnionRects(damage_, IntersectRects(r, Bounds())); }

RECT Surface::TakeDamage() {
    RECT d = damage_;
    damage_ = RECT{0, 0, 0, 0};
    return d;
}

}  // namespace win16::gdi
