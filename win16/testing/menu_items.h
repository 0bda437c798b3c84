// A menu's items as a test compares them: id, text in UTF-8 and state,
// in their order, separators included.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kernel/cp932.h"
#include "win16/user.h"

namespace win16::testing {

struct MenuItem {
    UINT id;
    std::string text;  // UTF-8
    UINT state;

    bool operator==(const MenuItem&) const = default;
};

inline void PrintTo(const MenuItem& item, std::ostream* os) {
    *os << "{" << item.id << ", \"" << item.text << "\", " << item.state << "}";
}

inline std::vector<MenuItem> MenuItems(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64];
        GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
        items.push_back(MenuItem{GetMenuItemID(menu, i), cp932::ToUtf8(text), GetMenuState(menu, i, MF_BYPOSITION)});
    }
    return items;
}

inline const MenuItem kMenuSeparator{0, "", MF_SEPARATOR};

}  // namespace win16::testing
