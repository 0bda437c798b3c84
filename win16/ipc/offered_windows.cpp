#include "ipc/offered_windows.h"

#include <algorithm>

#include "kernel/dbcs.h"
#include "user/windows/context.h"

namespace win16::ipc {
namespace {

bool IsOffered(const user::Window& w) {
    const user::WindowClass* cls = w.window_class;
    // Names that begin with '#' are the system's numbered classes.
    return !w.IsChild() && !w.destroying && cls != nullptr && !cls->system && !cls->name.starts_with('#');
}

}  // namespace

HWND OfferedWindow(std::string_view class_name, const std::string* title, HWND only) {
    for (HWND hwnd : user::Ctx().windows.TopLevel()) {
        const user::Window* w = user::FindWindowObject(hwnd);
        if (w == nullptr || !IsOffered(*w) || (only != 0 && hwnd != only)) continue;
        if (!dbcs::EqualNoCase(w->window_class->name, class_name)) continue;
        if (title == nullptr || w->text == *title) return hwnd;
    }
    return 0;
}

std::vector<std::string> OfferedClasses() {
    std::vector<std::string> names;
    for (HWND hwnd : user::Ctx().windows.TopLevel()) {
        const user::Window* w = user::FindWindowObject(hwnd);
        if (w == nullptr || !IsOffered(*w)) continue;
        const std::string& name = w->window_class->name;
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return dbcs::EqualNoCase(n, name); });
        if (!known) names.push_back(name);
    }
    return names;
}

}  // namespace win16::ipc
