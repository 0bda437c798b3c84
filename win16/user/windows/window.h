// The window objects and their table: ownership, parent and child lists and
// the stacking order. Nothing here sends a message.
//
// A Window* must not be held across a call into a window procedure: the
// procedure may destroy the window. Look the handle up again instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/rect_ops.h"
#include "gdi/surface.h"
#include "user/windows/handles.h"
#include "win16/user.h"

namespace win16::user {

struct WindowClass;

// What is left to paint.
struct UpdateState {
    RECT rect{};  // client coordinates; empty when nothing is to be painted
    bool erase = false;

    bool Pending() const { return !gdi::IsEmptyRect(rect); }
};

struct Window {
    HWND handle = 0;
    uint64_t serial = 0;  // the order of creation: a later window has a higher one
    WindowClass* window_class = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;  // WS_VISIBLE, WS_DISABLED, WS_MINIMIZE and WS_MAXIMIZE tell its state
    DWORD ex_style = 0;
    HINSTANCE instance = 0;
    HTASK task = 0;
    HWND parent = 0;  // child windows only
    HWND owner = 0;   // top-level windows only
    WORD id_or_menu = 0;  // a child's control id, a top-level window's menu bar
    std::string text;

    RECT rect{};          // in the parent's client coordinates (the screen's for top-level windows)
    RECT normal_rect{};   // where a restore puts it back
    std::optional<POINT> icon_position;  // the icon's place once it has had one
    HWND icon_title = 0;  // the title window beneath its icon, once made
    bool icon_shown = false;  // FollowIcon last saw it as a visible icon

    std::vector<HWND> children;  // stacking order, topmost first
    std::vector<BYTE> extra;
    HMENU system_menu = 0;
    UpdateState update;
    unsigned update_takes = 0;  // how often BeginPaint took the update state
    bool destroying = false;  // between WM_DESTROY and the handle's release
    std::unique_ptr<gdi::Surface> surface;  // a top-level window's pixels (user/window_surface.h)

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Minimized() const { return (style & WS_MINIMIZE) != 0; }
    bool Maximized() const { return (style & WS_MAXIMIZE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
    bool Topmost() const { return (ex_style & WS_EX_TOPMOST) != 0; }
};

class WindowTable {
public:
    explicit WindowTable(HandleAllocator& handles) : handles_(handles) {}

    // Takes the window, gives it a handle and puts it on top of its
    // siblings (below the topmost ones) unless it is not to be stacked at
    // all (the desktop); 0 when no handle is free.
    HWND Add(std::unique_ptr<Window> window, bool stacked = true);
    // Unlinks and frees the window; its children must be gone already.
    void Remove(HWND hwnd);
    Window* Find(HWND hwnd);
    bool Contains(HWND hwnd) const { return windows_.contains(hwnd); }

    // Top-level windows, topmost first.
    const std::vector<HWND>& TopLevel() const { return top_level_; }
    // The windows stacked beside `window`: its parent's children, or the
    // top-level list.
    std::vector<HWND>& Siblings(const Window& window);
    std::vector<HWND> OwnedBy(HWND owner) const;
    std::vector<HWND> All() const;

    // Every change of a window's update state goes through here, so that an
    // idle queue knows it has nothing to paint without visiting each window.
    void SetUpdate(Window& window, UpdateState state);
    bool AnyToPaint() const { return to_paint_ > 0; }

    // Moves `hwnd` in its sibling list: to the top (of its band: topmost
    // windows stay above the others), to the bottom, or behind `after`.
    // Owned windows come along and stay above their owner.
    void Restack(HWND hwnd, HWND insert_after);

private:
    void Unlink(Window& window);
    void InsertAtTop(std::vector<HWND>& list, HWND hwnd);
    void LiftOwned(HWND owner);

    HandleAllocator& handles_;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows_;
    std::vector<HWND> top_level_;
    uint64_t created_ = 0;
    size_t to_paint_ = 0;  // windows whose update state is pending
};

}  // namespace win16::user
