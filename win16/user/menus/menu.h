// Menu objects: items with their MF_ flags, commands, texts and pop-ups.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "user/windows/handles.h"
#include "win16/user.h"

namespace win16::user {

struct MenuItem {
    UINT flags = 0;     // MF_ state and kind bits as stored (never MF_BYPOSITION)
    UINT id = 0;        // the command; for a pop-up, its HMENU
    HMENU popup = 0;
    std::string text;   // code page 932; for MF_STRING items
    DWORD data = 0;     // the bitmap handle or owner-draw data of other kinds
};

struct Menu {
    HMENU handle = 0;
    bool popup = false;
    std::vector<MenuItem> items;
};

// Where an item was found: the menu that holds it and its position there.
struct ItemRef {
    Menu* menu = nullptr;
    size_t position = 0;
    MenuItem& Item() const { return menu->items[position]; }
};

class MenuTable {
public:
    explicit MenuTable(HandleAllocator& handles) : handles_(handles) {}

    HMENU Create(bool popup);
    // Destroys the menu and every pop-up inside it.
    bool Destroy(HMENU menu);
    Menu* Find(HMENU menu);

    // MF_BYPOSITION looks in `menu` itself; MF_BYCOMMAND searches its
    // pop-ups too, depth first, as Windows does.
    std::optional<ItemRef> Locate(HMENU menu, UINT item, UINT flags);

private:
    std::optional<ItemRef> LocateCommand(Menu& menu, UINT command, int depth);

    HandleAllocator& handles_;
    std::unordered_map<HMENU, std::unique_ptr<Menu>> menus_;
};

}  // namespace win16::user
