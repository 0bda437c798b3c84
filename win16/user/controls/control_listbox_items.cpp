// The LB_ messages of list boxes: items in and out, finding and selecting
// them, and LB_DIR.
#include <algorithm>
#include <cstring>

#include "kernel/dbcs.h"
#include "user/controls/control_common.h"
#include "user/controls/control_draw.h"
#include "user/controls/control_listbox.h"
#include "user/dialogs/dialog_dir.h"
#include "user/frame/text.h"

namespace win16::user {
namespace {

int Count(const ListBoxState& state) { return static_cast<int>(state.items.size()); }
bool Valid(const ListBoxState& state, int index) { return index >= 0 && index < Count(state); }

bool Sorted(HWND hwnd) { return (StyleOf(hwnd) & LBS_SORT) != 0; }

LRESULT Insert(HWND hwnd, int index, LPCSTR text) {
    ListBoxState* state = FindListBox(hwnd);
    if (state == nullptr) return LB_ERR;
    const std::string item(FromProgram(text));
    // A negative index asks for the place to be chosen: by order in a sorted list, else the end.
    // An index equal to the count also appends, and a larger one fails.
    if (index < 0) {
        index = Count(*state);
        if (Sorted(hwnd)) {
            // The binary search needs the items to be in CompareListEntries order already. It
            // lands after equal items, so equal texts stay in the order they were added.
            const auto at = std::upper_bound(state->items.begin(), state->items.end(), item, [](const std::string& a, const ListItem& b) {
                return CompareListEntries(a, b.text) < 0;
            });
            index = static_cast<int>(at - state->items.begin());
        }
    }
    if (index > Count(*state)) return LB_ERR;
    state->items.insert(state->items.begin() + index, ListItem{item, 0});
    // Keeps the same item selected: with item 3 selected, an insert at 3 makes it 4. LB_ERR is
    // negative and stays as it is.
    if (state->selected >= index) ++state->selected;
    ListChanged(hwnd);
    return index;
}

LRESULT Delete(HWND hwnd, int index) {
    ListBoxState* state = FindListBox(hwnd);
    if (state == nullptr || !Valid(*state, index)) return LB_ERR;
    state->items.erase(state->items.begin() + index);
    // Deleting the selected item leaves none selected, and LB_ERR then fails the next test. With
    // item 5 selected, deleting item 2 makes it 4.
    if (state->selected == index) state->selected = LB_ERR;
    if (state->selected > index) --state->selected;
    const LRESULT remaining = Count(*state);
    ListChanged(hwnd);
    return remaining;
}

void Reset(HWND hwnd) {
    ListBoxState* state = FindListBox(hwnd);
    if (state == nullptr) return;
    state->items.clear();
    state->selected = LB_ERR;
    state->top = 0;
    ListChanged(hwnd);
}

LRESULT SetCurrent(HWND hwnd, int index) {
    const ListBoxState* state = FindListBox(hwnd);
    if (state == nullptr) return LB_ERR;
    // Clearing the selection returns LB_ERR although it succeeds. An index out of range returns
    // the same but leaves the selection alone.
    if (index == -1) {
        SelectItem(hwnd, LB_ERR);
        return LB_ERR;
    }
    if (!Valid(*state, index)) return LB_ERR;
    SelectItem(hwnd, index);
    return index;
}

bool Matches(const std::string& item, std::string_view wanted, bool exact) {
    if (exact) return dbcs::EqualNoCase(item, wanted);
    // An item shorter than the wanted text cannot start with it; an empty wanted text matches
    // every item.
    return item.size() >= wanted.size() && dbcs::CompareNoCase(std::string_view(item).substr(0, wanted.size()), wanted) == 0;
}

// From the item after `start` (-1: from the first), round to it.
LRESULT Find(HWND hwnd, int start, LPCSTR text, bool exact) {
    const ListBoxState* state = FindListBox(hwnd);
    if (state == nullptr || Count(*state) == 0) return LB_ERR;
    const std::string_view wanted = FromProgram(text);
    const int count = Count(*state);
    // The start item is tried last: from 3 in a list of 5 the order is 4, 0, 1, 2, 3. A start
    // outside the list begins at 0.
    const int first = Valid(*state, start) ? start + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (Matches(state->items[static_cast<size_t>(index)].text, wanted, exact)) return index;
    }
    return LB_ERR;
}

LRESULT SelectString(HWND hwnd, int start, LPCSTR text) {
    const LRESULT index = Find(hwnd, start, text, false);
    // When nothing matches, the old selection stays.
    if (index != LB_ERR) SelectItem(hwnd, static_cast<int>(index));
    return index;
}

bool ListOrder(const ListItem& a, const ListItem& b) { return CompareListEntries(a.text, b.text) < 0; }

// Many items at once, as LB_ADDSTRING one after another would place them:
// a sorted list takes them sorted among themselves and merged in, so that a
// directory of 100,000 files costs one sort rather than 100,000 inserts.
// The index of the last one added.
LRESULT AddMany(ListBoxState& state, bool sorted, std::vector<std::string> texts) {
    if (texts.empty()) return LB_ERR;
    std::vector<ListItem>& items = state.items;
    const size_t old_count = items.size();
    const LRESULT count = static_cast<LRESULT>(texts.size());
    // Reserved once for all the new items. Growing may move the vector, so the iterator to the
    // first new item is taken only after the last push_back.
    items.reserve(old_count + texts.size());
    for (std::string& text : texts) items.push_back(ListItem{std::move(text), 0});
    const auto added = items.begin() + static_cast<long>(old_count);
    if (!sorted) return static_cast<LRESULT>(items.size() - 1);
    // Stable, so equal new items keep the order in which they came.
    std::stable_sort(added, items.end(), ListOrder);
    // An equal item already there stays before a new one.
    if (state.selected != LB_ERR) {
        const ListItem& current = items[static_cast<size_t>(state.selected)];
        // Must run before the merge, while the index still finds the selected item. Only new items
        // that sort strictly before it push it along: with item 2 selected, two smaller ones make
        // it 4.
        state.selected += static_cast<int>(std::lower_bound(added, items.end(), current, ListOrder) - added);
    }
    const ListItem& largest = items.back();
    // Counts the old items that end up before the largest new one, also before the merge moves
    // them. With 3 such items and 2 added, the largest lands at 3 + 2 - 1 = 4.
    const auto before = std::upper_bound(items.begin(), added, largest, ListOrder) - items.begin();
    // The merge puts old items before equal new ones, the same place Insert finds with
    // upper_bound.
    std::inplace_merge(items.begin(), added, items.end(), ListOrder);
    return static_cast<LRESULT>(before) + count - 1;
}

LRESULT AddDirectory(HWND hwnd, UINT attributes, LPCSTR pattern) {
    ListBoxState* state = FindListBox(hwnd);
    if (state == nullptr) return LB_ERR;
    const LRESULT last = AddMany(*state, Sorted(hwnd), DirectoryEntries(attributes, FromProgram(pattern)));
    // Called once for the whole directory, so the list is laid out and invalidated a single time.
    // The call is made even when no entry was found and the result is LB_ERR.
    ListChanged(hwnd);
    return last;
}

LRESULT GetText(HWND hwnd, int index, LPSTR buffer) {
    const ListBoxState* state = FindListBox(hwnd);
    if (state == nullptr || !Valid(*state, index) || buffer == nullptr) return LB_ERR;
    const std::string& text = state->items[static_cast<size_t>(index)].text;
    // Copies the terminating zero too, though the returned length leaves it out. The buffer must
    // hold the length LB_GETTEXTLEN gives plus one byte.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

}  // namespace

LRESULT ListBoxItemMessage(HWND hwnd, ListBoxState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The index is a signed 16-bit number, so 0xFFFF in wParam becomes -1. LB_DIR takes wParam
    // itself, as its value is a set of attributes.
    const int index = static_cast<SHORT>(wParam);
    switch (msg) {
        case LB_ADDSTRING: return Insert(hwnd, -1, reinterpret_cast<LPCSTR>(lParam));
        // A negative index becomes the count here, because Insert would take it as a request for
        // the sorted place; LB_INSERTSTRING appends even in a sorted list.
        case LB_INSERTSTRING: return Insert(hwnd, index < 0 ? Count(state) : index, reinterpret_cast<LPCSTR>(lParam));
        case LB_DELETESTRING: return Delete(hwnd, index);
        case LB_RESETCONTENT: Reset(hwnd); return 0;
        case LB_SETCURSEL: return SetCurrent(hwnd, index);
        case LB_GETCURSEL: return state.selected;
        // Meant for lists with multiple selection; this one holds a single selected index.
        case LB_SETSEL: return LB_ERR;
        case LB_GETSEL: return Valid(state, index) ? (index == state.selected ? 1 : 0) : LB_ERR;
        case LB_GETTEXT: return GetText(hwnd, index, reinterpret_cast<LPSTR>(lParam));
        case LB_GETTEXTLEN:
            return Valid(state, index) ? static_cast<LRESULT>(state.items[static_cast<size_t>(index)].text.size()) : LB_ERR;
        case LB_GETCOUNT: return Count(state);
        case LB_SELECTSTRING: return SelectString(hwnd, index, reinterpret_cast<LPCSTR>(lParam));
        case LB_FINDSTRING: return Find(hwnd, index, reinterpret_cast<LPCSTR>(lParam), false);
        case LB_FINDSTRINGEXACT: return Find(hwnd, index, reinterpret_cast<LPCSTR>(lParam), true);
        case LB_DIR: return AddDirectory(hwnd, wParam, reinterpret_cast<LPCSTR>(lParam));
        case LB_GETTOPINDEX: return state.top;
        case LB_SETTOPINDEX:
            if (!Valid(state, index)) return LB_ERR;
            // ListChanged may lower it again: asking for 20 with 25 items and 10 visible ends at
            // 15.
            state.top = index;
            ListChanged(hwnd);
            return 0;
        case LB_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (!Valid(state, index) || rect == nullptr) return LB_ERR;
            // Relative to the first item shown, so an item scrolled out above gets a negative top:
            // item 3 with top 5 and a height of 16 gives -32.
            const int y = (index - state.top) * ItemHeight(state);
            *rect = RECT{0, y, ClientRect(hwnd).right, y + ItemHeight(state)};
            return 0;
        }
        case LB_GETITEMDATA: return Valid(state, index) ? static_cast<LRESULT>(state.items[static_cast<size_t>(index)].data) : LB_ERR;
        case LB_SETITEMDATA:
            if (!Valid(state, index)) return LB_ERR;
            state.items[static_cast<size_t>(index)].data = static_cast<DWORD>(lParam);
            return 0;
        case LB_GETITEMHEIGHT: return ItemHeight(state);
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win16::user
