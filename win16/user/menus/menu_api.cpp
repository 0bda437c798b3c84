// The menu functions over the menu table.
#include "user/windows/context.h"
#include "user/frame/text.h"
#include "user/windows/window_look.h"

namespace win16::user {
namespace {

// The flags an item keeps; the rest say how to find or change it.
constexpr UINT kStoredFlags = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                              MF_MENUBREAK | MF_HILITE | MF_OWNERDRAW | MF_USECHECKBITMAPS | MF_SEPARATOR | MF_HELP;

bool IsEnd(UINT position) { return position == 0xFFFF || position == static_cast<UINT>(-1); }

std::optional<MenuItem> MakeItem(UINT flags, UINT id, LPCSTR content) {
    MenuItem item;
    item.flags = flags & kStoredFlags;
    item.id = id;
    if (flags & MF_SEPARATOR) {
        item.id = 0;
    } else if (flags & MF_POPUP) {
        if (!Ctx().menus.Find(static_cast<HMENU>(id))) return std::nullopt;
        item.popup = static_cast<HMENU>(id);
    }
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        item.data = static_cast<DWORD>(reinterpret_cast<uintptr_t>(content));
    } else if (!(flags & MF_SEPARATOR)) {
        item.text = std::string(FromProgram(content));
    }
    return item;
}

BOOL Insert(Menu& menu, size_t position, std::optional<MenuItem> item) {
    if (!item) return FALSE;
    menu.items.insert(menu.items.begin() + static_cast<std::ptrdiff_t>(std::min(position, menu.items.size())), *item);
    return TRUE;
}

BOOL Take(HMENU hmenu, UINT id, UINT flags, bool destroy_popup) {
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, id, flags);
    if (!ref) return FALSE;
    const HMENU popup = ref->Item().popup;
    ref->menu->items.erase(ref->menu->items.begin() + static_cast<std::ptrdiff_t>(ref->position));
    if (destroy_popup && popup != 0) Ctx().menus.Destroy(popup);
    return TRUE;
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

HMENU CreateMenu(void) { return Ctx().menus.Create(false); }

HMENU CreatePopupMenu(void) { return Ctx().menus.Create(true); }

BOOL DestroyMenu(HMENU hmenu) { return Ctx().menus.Destroy(hmenu) ? TRUE : FALSE; }

BOOL IsMenu(HMENU hmenu) { return Ctx().menus.Find(hmenu) != nullptr; }

HMENU GetMenu(HWND hwnd) {
    const Window* w = FindWindowObject(hwnd);
    return w == nullptr || w->IsChild() ? 0 : w->id_or_menu;
}

BOOL SetMenu(HWND hwnd, HMENU hmenu) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->IsChild() || (hmenu != 0 && !IsMenu(hmenu))) return FALSE;
    w->id_or_menu = hmenu;
    Screen().WindowChanged(hwnd, WindowChange::kMenu, LookOf(hwnd));
    return TRUE;
}

HMENU GetSubMenu(HMENU hmenu, int nPos) {
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return ref ? ref->Item().popup : 0;
}

void DrawMenuBar(HWND hwnd) {
    if (IsLocalWindow(hwnd)) Screen().WindowChanged(hwnd, WindowChange::kMenu, LookOf(hwnd));
}

BOOL AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    Menu* menu = Ctx().menus.Find(hmenu);
    if (menu == nullptr) return FALSE;
    return Insert(*menu, menu->items.size(), MakeItem(fuFlags, idNewItem, lpNewItem));
}

// Before the item named; by position, the end (-1, or any position past the
// last item) appends.
BOOL InsertMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    Menu* menu = Ctx().menus.Find(hmenu);
    if (menu == nullptr) return FALSE;
    if (fuFlags & MF_BYPOSITION) {
        const size_t position = IsEnd(idItem) ? menu->items.size() : idItem;
        return Insert(*menu, position, MakeItem(fuFlags, idNewItem, lpNewItem));
    }
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, idItem, MF_BYCOMMAND);
    if (!ref) return FALSE;
    return Insert(*ref->menu, ref->position, MakeItem(fuFlags, idNewItem, lpNewItem));
}

BOOL ModifyMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, idItem, fuFlags);
    if (!ref) return FALSE;
    std::optional<MenuItem> item = MakeItem(fuFlags, idNewItem, lpNewItem);
    if (!item) return FALSE;
    // A pop-up that is replaced goes with its item.
    const HMENU old_popup = ref->Item().popup;
    ref->Item() = *item;
    if (old_popup != 0 && old_popup != item->popup) Ctx().menus.Destroy(old_popup);
    return TRUE;
}

BOOL DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags) { return Take(hmenu, idItem, fuFlags, true); }

BOOL RemoveMenu(HMENU hmenu, UINT idItem, UINT fuFlags) { return Take(hmenu, idItem, fuFlags, false); }

BOOL CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT uCheck) {
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, idCheckItem, uCheck);
    if (!ref) return -1;
    MenuItem& item = ref->Item();
    const UINT previous = item.flags & MF_CHECKED;
    item.flags = (item.flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return static_cast<BOOL>(previous);
}

BOOL EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable) {
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, idEnableItem, uEnable);
    if (!ref) return -1;
    MenuItem& item = ref->Item();
    constexpr UINT kState = MF_GRAYED | MF_DISABLED;
    const UINT previous = item.flags & kState;
    item.flags = (item.flags & ~kState) | (uEnable & kState);
    return static_cast<BOOL>(previous);
}

UINT GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags) {
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, idItem, fuFlags);
    if (!ref) return static_cast<UINT>(-1);
    const MenuItem& item = ref->Item();
    if (item.popup != 0) {
        const Menu* popup = Ctx().menus.Find(item.popup);
        const UINT count = popup == nullptr ? 0 : static_cast<UINT>(popup->items.size());
        return (std::min(count, 0xFFu) << 8) | (item.flags & 0xFF);
    }
    return item.flags;
}

int GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cbMax, UINT fuFlags) {
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, idItem, fuFlags);
    if (!ref) return 0;
    return CopyToBuffer(ref->Item().text, lpsz, cbMax);
}

int GetMenuItemCount(HMENU hmenu) {
    const Menu* menu = Ctx().menus.Find(hmenu);
    return menu == nullptr ? -1 : static_cast<int>(menu->items.size());
}

UINT GetMenuItemID(HMENU hmenu, int pos) {
    const std::optional<ItemRef> ref = Ctx().menus.Locate(hmenu, static_cast<UINT>(pos), MF_BYPOSITION);
    if (!ref || ref->Item().popup != 0) return static_cast<UINT>(-1);
    return ref->Item().id;
}
