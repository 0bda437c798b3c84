// GetDC, GetWindowDC, ReleaseDC, BeginPaint and EndPaint, and the painting
// DefWindowProc does by default.
#include "user/frame/window_dc.h"

#include <optional>

#include "gdi/rect_ops.h"
#include "gdi/surface_dc.h"
#include "user/windows/context.h"
#include "user/frame/icon_title_look.h"
#include "user/frame/metrics.h"
#include "user/frame/paint.h"
#include "user/windows/window_ops.h"
#include "user/frame/window_surface.h"

namespace win16::user {
namespace {

enum class DcArea { kClient, kWholeWindow };

// The screen DC: good for measuring text and for making compatible
// objects; what is drawn on it shows nowhere.
gdi::Surface& ScreenSurface() {
    static gdi::Surface surface(1, 1);
    return surface;
}

// `part`, when given, narrows the clip further (client coordinates).
HDC MakeWindowDC(HWND hwnd, DcArea area, std::optional<RECT> part = std::nullopt) {
    // The desktop draws on the screen too: its own pixels are the X server's.
    if (hwnd == 0 || hwnd == Ctx().desktop) return gdi::CreateSurfaceDC(ScreenSurface(), POINT{0, 0}, RECT{0, 0, 0, 0});
    const std::optional<SurfacePlace> place = LocateInSurface(hwnd);
    if (!place || place->surface == nullptr) return 0;
    const bool client = area == DcArea::kClient;
    const POINT origin = client ? place->client_origin : place->window_origin;
    RECT clip = client ? place->client_clip : place->window_clip;
    if (part) clip = gdi::IntersectRects(clip, gdi::OffsetRectBy(*part, origin.x, origin.y));
    const HDC hdc = gdi::CreateSurfaceDC(*place->surface, origin, clip);
    if (hdc != 0) gdi::SetDCWindow(hdc, hwnd);
    return hdc;
}

bool HasClassIcon(const Window& w) { return w.window_class != nullptr && w.window_class->info.hIcon != 0; }

// Nobody else draws the frame of a window without a caption: a child's
// border, a pop-up's, the modal frame of a dialog without a caption.
// Captioned top-level windows get theirs from the window manager.
void PaintFrame(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->Minimized() || (w->style & WS_CAPTION) == WS_CAPTION) return;
    const bool modal = !w->IsChild() && (w->ex_style & WS_EX_DLGMODALFRAME);
    if (!modal && !(w->style & WS_BORDER)) return;
    const HDC hdc = MakeWindowDC(hwnd, DcArea::kWholeWindow);
    if (hdc == 0) return;
    RECT frame{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FrameRect(hdc, &frame, black);
    if (modal) {
        const HBRUSH band = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
        for (int i = 1; i <= 2; ++i) {
            const RECT ring{frame.left + i, frame.top + i, frame.right - i, frame.bottom - i};
            FrameRect(hdc, &ring, band);
        }
        DeleteObject(band);
        const RECT inner{frame.left + 3, frame.top + 3, frame.right - 3, frame.bottom - 3};
        FrameRect(hdc, &inner, black);
    }
    gdi::ReleaseSurfaceDC(hdc);
}

// Windows that the painted area covers paint themselves again over it, as
// they would on a screen where the parent had just drawn there.
void InvalidateChildrenUnder(HWND hwnd, const RECT& painted) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || gdi::IsEmptyRect(painted)) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        const Window* c = FindWindowObject(child);
        if (c == nullptr || !c->Visible()) continue;
        const RECT overlap = gdi::IntersectRects(painted, c->rect);
        if (gdi::IsEmptyRect(overlap)) continue;
        const RECT client = ClientAreaInWindow(*c);
        const RECT in_child = gdi::OffsetRectBy(overlap, -c->rect.left - client.left, -c->rect.top - client.top);
        InvalidateRect(child, &in_child, TRUE);
    }
}

LRESULT DefaultErase(HWND hwnd, UINT, WPARAM wParam, LPARAM) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->window_class == nullptr) return 0;
    const HBRUSH brush = w->window_class->info.hbrBackground;
    if (brush == 0) return 0;
    RECT client{};
    GetClientRect(hwnd, &client);
    // A class may name a system colour as COLOR_ value + 1 instead of a brush.
    if (brush <= COLOR_BTNHIGHLIGHT + 1) {
        FillSolid(static_cast<HDC>(wParam), client, GetSysColor(brush - 1));
    } else {
        FillRect(static_cast<HDC>(wParam), &client, brush);
    }
    return 1;
}

LRESULT DefaultIconErase(HWND hwnd, UINT, WPARAM wParam, LPARAM) {
    RECT whole{0, 0, kIconWindowSize, kIconWindowSize};
    FillSolid(static_cast<HDC>(wParam), whole, GetSysColor(COLOR_BACKGROUND));
    return 1;
}

LRESULT DefaultPaint(HWND hwnd, UINT, WPARAM, LPARAM) {
    if (IsIconTitleWindow(hwnd)) {
        PaintIconTitle(hwnd);
        return 0;
    }
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    const Window* w = FindWindowObject(hwnd);
    if (w != nullptr && w->Minimized() && HasClassIcon(*w)) {
        const int margin = (kIconWindowSize - GetSystemMetrics(SM_CXICON)) / 2;
        DrawIcon(hdc, margin, margin, w->window_class->info.hIcon);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

void InstallPaintDefaults() {
    SetDefaultHandler(WM_PAINT, DefaultPaint);
    SetDefaultHandler(WM_ERASEBKGND, DefaultErase);
    SetDefaultHandler(WM_ICONERASEBKGND, DefaultIconErase);
}

// Installed with the first window DC code linked in, so that DefWindowProc
// paints from the start.
[[maybe_unused]] const bool kPaintDefaultsInstalled = (InstallPaintDefaults(), true);

void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace win16::user

using namespace win16::user;

HDC GetDC(HWND hwnd) { return MakeWindowDC(hwnd, DcArea::kClient); }

HDC GetWindowDC(HWND hwnd) { return MakeWindowDC(hwnd, DcArea::kWholeWindow); }

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!win16::gdi::IsSurfaceDC(hdc)) return 0;
    const HWND drawn = win16::gdi::DCWindow(hdc);
    win16::gdi::ReleaseSurfaceDC(hdc);
    if (drawn != 0) PresentSurfaceOf(TopLevelOf(drawn));
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* lpps) {
    if (lpps == nullptr) return 0;
    *lpps = PAINTSTRUCT{};
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return 0;
    const bool class_icon = w->Minimized() && HasClassIcon(*w);
    const PaintRequest request = TakeUpdate(hwnd);
    if (request.erase) PaintFrame(hwnd);
    const HDC hdc = MakeWindowDC(hwnd, DcArea::kClient, request.rect);
    lpps->hdc = hdc;
    lpps->rcPaint = request.rect;
    if (request.erase && hdc != 0) {
        const UINT erase = class_icon ? WM_ICONERASEBKGND : WM_ERASEBKGND;
        lpps->fErase = SendMessage(hwnd, erase, hdc, 0) ? FALSE : TRUE;
    }
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* lpps) {
    if (lpps == nullptr || lpps->hdc == 0) return;
    ReleaseDC(hwnd, lpps->hdc);
    InvalidateChildrenUnder(hwnd, lpps->rcPaint);
}
