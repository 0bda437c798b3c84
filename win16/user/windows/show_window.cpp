// ShowWindow and the three placements: normal, minimized (an icon) and
// maximized.
#include <algorithm>

#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/windows/remote_windows.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

Placement PlacementOf(const Window& w) {
    if (w.Minimized()) return Placement::kMinimized;
    if (w.Maximized()) return Placement::kMaximized;
    return Placement::kNormal;
}

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT IconRectAt(POINT p) { return RECT{p.x, p.y, p.x + kIconWindowSize, p.y + kIconWindowSize}; }

// Icons line up along the bottom of their parent (the screen), left to
// right, then in rows above; a window takes the first place no other
// visible icon occupies. An icon sits at the top of its slot, so that its
// title, up to three lines under it, stays on the screen.
POINT FreeIconSlot(const Window& window) {
    const POINT area = ContainerSize(window);
    const int margin = (kIconSpacing - kIconWindowSize) / 2;
    const int top_margin = 4;
    const int columns = std::max(1, area.x / kIconSpacing);
    std::vector<RECT> taken;
    for (HWND sibling : Ctx().windows.Siblings(window)) {
        const Window* other = FindWindowObject(sibling);
        if (other != nullptr && other != &window && other->Minimized() && other->Visible()) taken.push_back(other->rect);
    }
    for (int slot = 0; slot < columns * 16; ++slot) {
        const POINT p{(slot % columns) * kIconSpacing + margin, area.y - (slot / columns + 1) * kIconSpacing + top_margin};
        const RECT r = IconRectAt(p);
        if (std::none_of(taken.begin(), taken.end(), [&](const RECT& t) { return Overlaps(t, r); })) return p;
    }
    return POINT{margin, area.y - kIconSpacing + top_margin};
}

// A remembered place from which no part of the icon would show (a larger
// screen's, or one from before a panel took that edge) comes back to the
// nearest place on the screen; one that shows part of it stays.
POINT OntoScreen(const Window& window, POINT p) {
    const POINT area = ContainerSize(window);
    const RECT r = IconRectAt(p);
    if (Overlaps(r, RECT{0, 0, area.x, area.y})) return p;
    return POINT{std::clamp(p.x, 0, std::max(0, area.x - kIconWindowSize)),
                 std::clamp(p.y, 0, std::max(0, area.y - kIconWindowSize))};
}

RECT MaximizedRect(const Window& w) {
    const POINT area = ContainerSize(w);
    // The frame lies just outside the screen, the caption at its top.
    const int frame = InsetsFor(w.style, w.ex_style, false).left;
    return RECT{-frame, -frame, area.x + frame, area.y + frame};
}

struct ShowCommand {
    std::optional<Placement> placement;  // none: keep the one it has
    bool activate = false;
};

std::optional<ShowCommand> Decode(int command) {
    switch (command) {
        case SW_SHOWNORMAL: case SW_RESTORE: return ShowCommand{Placement::kNormal, true};
        case SW_SHOWNOACTIVATE: return ShowCommand{Placement::kNormal, false};
        case SW_SHOWMINIMIZED: return ShowCommand{Placement::kMinimized, true};
        case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: return ShowCommand{Placement::kMinimized, false};
        case SW_SHOWMAXIMIZED: return ShowCommand{Placement::kMaximized, true};
        case SW_SHOW: return ShowCommand{std::nullopt, true};
        case SW_SHOWNA: return ShowCommand{std::nullopt, false};
        default: return std::nullopt;
    }
}

BOOL Hide(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || !w->Visible()) return FALSE;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    ApplyWindowPos(WINDOWPOS{hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE});
    return TRUE;
}

}  // namespace

bool ChangePlacement(HWND hwnd, Placement target, UINT swp_flags) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr) return false;
    if (PlacementOf(*w) == target) return true;
    if (w->Minimized()) {
        // The icon's window may refuse to be opened.
        if (!SendMessage(hwnd, WM_QUERYOPEN, 0, 0)) return false;
        if ((w = FindWindowObject(hwnd)) == nullptr) return false;
    }
    RECT rect{};
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    switch (target) {
        case Placement::kMinimized: {
            w->style |= WS_MINIMIZE;
            rect = IconRectAt(w->icon_position ? OntoScreen(*w, *w->icon_position) : FreeIconSlot(*w));
            break;
        }
        case Placement::kMaximized:
            w->style |= WS_MAXIMIZE;
            rect = MaximizedRect(*w);
            break;
        case Placement::kNormal:
            rect = w->normal_rect;
            break;
    }
    return ApplyWindowPos(WINDOWPOS{hwnd, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                    swp_flags | SWP_NOZORDER | SWP_FRAMECHANGED});
}

}  // namespace win16::user

using namespace win16::user;

// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int nCmdShow) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) {
        RemoteWindows* remote = RemoteFor(hwnd);
        return remote != nullptr ? remote->Show(hwnd, nCmdShow) : FALSE;
    }
    if (hwnd == Ctx().desktop) return FALSE;
    if (nCmdShow == SW_HIDE) return Hide(hwnd);
    const std::optional<ShowCommand> command = Decode(nCmdShow);
    if (!command) return w->Visible();
    const bool was_visible = w->Visible();
    const bool was_active = Ctx().activation.active == hwnd;
    if (!was_visible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (command->placement) ChangePlacement(hwnd, *command->placement, SWP_NOACTIVATE);
    const UINT activation = command->activate ? 0 : SWP_NOACTIVATE;
    ApplyWindowPos(WINDOWPOS{hwnd, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | activation});
    // SW_MINIMIZE hands the activation on; the other minimizing commands keep it.
    if (nCmdShow == SW_MINIMIZE && was_active && IsIconic(hwnd)) ActivateNextAfter(hwnd);
    return was_visible ? TRUE : FALSE;
}

// Visible only when its parents are too.
BOOL IsWindowVisible(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    while (w != nullptr) {
        if (!w->Visible()) return FALSE;
        if (!w->IsChild()) return TRUE;
        w = FindWindowObject(w->parent);
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w != nullptr && w->Minimized();
}

BOOL IsZoomed(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w != nullptr && w->Maximized();
}
