/*
 * Holds the registered window classes and finds them by name, atom and instance. Register copies a
 * description into an entry of its own, Find and ByAtom hand out a pointer to that entry, and
 * Unregister destroys it once its window count is zero. Entries sit behind unique_ptr, so such a
 * pointer survives growth of the table and lasts until the class is unregistered.
 */
#include "user/windows/window_class.h"

#include <algorithm>

#include "kernel/dbcs.h"

namespace win16::user {
namespace {

bool IsGlobal(const WindowClass& c) { return c.system || (c.info.style & CS_GLOBALCLASS) != 0; }

bool NameMatches(const WindowClass& c, LPCSTR name) {
    // An integer name carries the atom in its low 16 bits and has no characters behind it, so it
    // must not reach the string compare.
    if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return dbcs::EqualNoCase(c.name, name);
}

}  // namespace

ATOM ClassTable::Register(const WNDCLASS& info, bool system) {
    if (info.lpszClassName == nullptr || IS_INTRESOURCE(info.lpszClassName) || info.lpszClassName[0] == '\0' ||
        info.lpfnWndProc == nullptr || info.cbClsExtra < 0 || info.cbWndExtra < 0)
        return 0;
    for (const auto& c : classes_) {
        if (NameMatches(*c, info.lpszClassName) && (c->info.hInstance == info.hInstance || IsGlobal(*c)))
            return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->atom = next_atom_++;
    c->name = info.lpszClassName;
    c->info = info;
    c->system = system;
    c->extra.assign(static_cast<size_t>(info.cbClsExtra), 0);
    if (info.lpszMenuName != nullptr && !IS_INTRESOURCE(info.lpszMenuName)) c->menu_name = info.lpszMenuName;
    // The caller's strings may be gone after the call, so the description is pointed at the
    // entry's own copies.
    c->info.lpszClassName = c->name.c_str();
    if (!c->menu_name.empty()) c->info.lpszMenuName = c->menu_name.c_str();
    const ATOM atom = c->atom;
    classes_.push_back(std::move(c));
    return atom;
}

bool ClassTable::Unregister(LPCSTR name, HINSTANCE instance) {
    const auto it = std::find_if(classes_.begin(), classes_.end(), [&](const auto& c) {
        return NameMatches(*c, name) && c->info.hInstance == instance && !c->system;
    });
    if (it == classes_.end() || (*it)->windows > 0) return false;
    classes_.erase(it);
    return true;
}

WindowClass* ClassTable::Find(LPCSTR name, HINSTANCE instance) {
    if (name == nullptr) return nullptr;
    WindowClass* global = nullptr;
    for (const auto& c : classes_) {
        if (!NameMatches(*c, name)) continue;
        if (c->info.hInstance == instance && !c->system) return c.get();
        // The search goes on after a global match, because the instance's own class may stand
        // later in the table.
        if (IsGlobal(*c) && global == nullptr) global = c.get();
    }
    return global;
}

WindowClass* ClassTable::ByAtom(ATOM atom) {
    for (const auto& c : classes_)
        if (c->atom == atom) return c.get();
    return nullptr;
}

}  // namespace win16::user
