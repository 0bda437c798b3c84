#include "user/menus/menu.h"

namespace win16::user {
namespace {

// Pop-ups may be shared or even loop; a search stops this deep.
constexpr int kMaxDepth = 16;

}  // namespace

HMENU MenuTable::Create(bool popup) {
    const HMENU handle = handles_.Allocate();
    if (handle == 0) return 0;
    auto menu = std::make_unique<Menu>();
    menu->handle = handle;
    menu->popup = popup;
    menus_.emplace(handle, std::move(menu));
    return handle;
}

bool MenuTable::Destroy(HMENU handle) {
    const auto it = menus_.find(handle);
    if (it == menus_.end()) return false;
    std::unique_ptr<Menu> menu = std::move(it->second);
    menus_.erase(it);
    handles_.Free(handle);
    for (const MenuItem& item : menu->items) {
        if (item.popup != 0) Destroy(item.popup);
    }
    return true;
}

Menu* MenuTable::Find(HMENU handle) {
    const auto it = menus_.find(handle);
    return it == menus_.end() ? nullptr : it->second.get();
}

std::optional<ItemRef> MenuTable::Locate(HMENU handle, UINT item, UINT flags) {
    Menu* menu = Find(handle);
    if (menu == nullptr) return std::nullopt;
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size()) return std::nullopt;
        return ItemRef{menu, item};
    }
    return LocateCommand(*menu, item, 0);
}

std::optional<ItemRef> MenuTable::LocateCommand(Menu& menu, UINT command, int depth) {
    std::optional<ItemRef> popup_itself;  // a pop-up's id is its handle
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (item.popup != 0) {
            if (depth < kMaxDepth) {
                if (Menu* sub = Find(item.popup)) {
                    if (auto found = LocateCommand(*sub, command, depth + 1)) return found;
                }
            }
            if (item.id == command && !popup_itself) popup_itself = ItemRef{&menu, i};
        } else if (item.id == command && !(item.flags & MF_SEPARATOR)) {
            return ItemRef{&menu, i};
        }
    }
    return popup_itself;
}

}  // namespace win16::user
