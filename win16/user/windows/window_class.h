// The registered window classes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win16/user.h"

namespace win16::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    std::string menu_name;  // empty when the menu is an integer id or none
    WNDCLASS info{};        // lpszClassName and lpszMenuName point into this object
    std::vector<BYTE> extra;
    bool system = false;  // made by the platform; not to be unregistered
    int windows = 0;      // live windows of the class
};

class ClassTable {
public:
    // 0 when the name is taken for that instance (or by a global class) or
    // the description is unusable.
    ATOM Register(const WNDCLASS& info, bool system = false);
    // False when unknown or while windows of the class exist.
    bool Unregister(LPCSTR name, HINSTANCE instance);
    // The instance's own class first, then a global or system one. `name`
    // may be an atom made with MAKEINTRESOURCE.
    WindowClass* Find(LPCSTR name, HINSTANCE instance);
    WindowClass* ByAtom(ATOM atom);

private:
    std::vector<std::unique_ptr<WindowClass>> classes_;
    ATOM next_atom_ = 0xC000;
};

}  // namespace win16::user
