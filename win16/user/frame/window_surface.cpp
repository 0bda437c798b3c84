#include "user/frame/window_surface.h"

#include <algorithm>
#include <memory>

#include "gdi/rect_ops.h"
#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/frame/window_dc.h"

namespace win16::user {
namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

RECT Offset(const RECT& r, POINT by) { return gdi::OffsetRectBy(r, by.x, by.y); }

}  // namespace

gdi::Surface* WindowSurface(HWND top_level) {
    Window* w = FindWindowObject(top_level);
    if (w == nullptr || w->IsChild()) return nullptr;
    static const bool painting_installed = (InstallPaintDefaults(), true);
    (void)painting_installed;
    const int width = std::max(Width(w->rect), 1), height = std::max(Height(w->rect), 1);
    if (!w->surface) {
        w->surface = std::make_unique<gdi::Surface>(width, height);
    } else if (w->surface->Width() != width || w->surface->Height() != height) {
        w->surface->Resize(width, height);
    }
    return w->surface.get();
}

std::optional<SurfacePlace> LocateInSurface(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return std::nullopt;
    const RECT client = ClientAreaInWindow(*w);
    const RECT whole{0, 0, Width(w->rect), Height(w->rect)};
    SurfacePlace place;
    if (!w->IsChild()) {
        place.surface = WindowSurface(hwnd);
        place.top_level = hwnd;
        place.window_clip = whole;
    } else {
        const std::optional<SurfacePlace> parent = LocateInSurface(w->parent);
        if (!parent) return std::nullopt;
        if ((w = FindWindowObject(hwnd)) == nullptr) return std::nullopt;
        place = *parent;
        place.window_origin = POINT{parent->client_origin.x + w->rect.left, parent->client_origin.y + w->rect.top};
        place.window_clip = gdi::IntersectRects(parent->client_clip, Offset(whole, place.window_origin));
    }
    place.client_origin = POINT{place.window_origin.x + client.left, place.window_origin.y + client.top};
    place.client_clip = gdi::IntersectRects(place.window_clip, Offset(RECT{0, 0, Width(client), Height(client)}, place.client_origin));
    return place;
}

void PresentSurfaceOf(HWND top_level) {
    const Window* w = FindWindowObject(top_level);
    if (w == nullptr || !w->surface || !w->surface->Damaged()) return;
    const RECT damage = w->surface->TakeDamage();
    Screen().WindowPixelsChanged(top_level, *w->surface, damage);
}

}  // namespace win16::user
