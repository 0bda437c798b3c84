// GetWindowPlacement and SetWindowPlacement: a window's normal rectangle and
// its icon's place, read and set whatever state the window is in now, so
// that a program can put its icon where it was before the icon first shows.
#include "user/windows/context.h"
#include "user/windows/window_ops.h"

using namespace win16::user;

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* lpwndpl) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || lpwndpl == nullptr) return FALSE;
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->flags = 0;
    lpwndpl->showCmd = !w->Visible() ? SW_HIDE : w->Minimized() ? SW_SHOWMINIMIZED
                                                  : w->Maximized() ? SW_SHOWMAXIMIZED
                                                                   : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = w->icon_position.value_or(POINT{-1, -1});
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    lpwndpl->rcNormalPosition = w->Minimized() || w->Maximized() ? w->normal_rect : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* lpwndpl) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr || lpwndpl == nullptr) return FALSE;
    if (lpwndpl->flags & WPF_SETMINPOSITION) w->icon_position = lpwndpl->ptMinPosition;
    const RECT& normal = lpwndpl->rcNormalPosition;
    if (w->Minimized() || w->Maximized()) {
        w->normal_rect = normal;
    } else {
        SetWindowPos(hwnd, 0, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(hwnd, static_cast<int>(lpwndpl->showCmd));
    return TRUE;
}
