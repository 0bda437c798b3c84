/*
 * Copies the state of a top-level window into a WindowLook for the presentation; a child, the
 * desktop or an unknown handle gets the default look.
 */
#include "user/windows/window_look.h"

#include "user/controls/control_classes.h"
#include "user/frame/window_surface.h"
#include "user/windows/context.h"
#include "user/windows/window_class.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

WindowKind KindOf(const Window& w) {
    if (IsIconTitleWindow(w.handle)) return WindowKind::kIconTitle;
    // Tested before the dialog checks, so a minimized dialog counts as an icon.
    if (w.Minimized()) return WindowKind::kIcon;
    const bool dialog = (w.window_class != nullptr && w.window_class->name == kDialogClass) || (w.ex_style & WS_EX_DLGMODALFRAME);
    return dialog ? WindowKind::kDialog : WindowKind::kWindow;
}

}  // namespace

WindowLook LookOf(HWND hwnd) {
    WindowLook look;
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->IsChild() || hwnd == Ctx().desktop) return look;
    look.kind = KindOf(*w);
    look.rect = w->rect;
    look.title = w->text;
    if (w->window_class != nullptr) look.class_name = w->window_class->name;
    look.owner = w->owner;
    look.visible = w->Visible();
    look.popup = (w->style & WS_POPUP) != 0;
    look.topmost = w->Topmost();
    // A modal dialog disables its owner, so a disabled owner marks the window as modal.
    look.modal = w->owner != 0 && !IsWindowEnabled(w->owner);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; a window with just a border must not pass
    // for one with a caption.
    look.frame = WindowFrame{(w->style & WS_CAPTION) == WS_CAPTION, (w->style & WS_SYSMENU) != 0, (w->style & WS_THICKFRAME) != 0};
    if (look.visible) look.pixels = WindowSurface(hwnd);
    return look;
}

}  // namespace win16::user
