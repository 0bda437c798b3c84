// What a screen reader is told of the program: an accessible tree that
// USER builds from its own windows, controls and menus, so that every
// dialog can be read without a line of code in it. A bridge to the
// desktop's accessibility bus (atspi/) walks it, answers its questions and
// turns its changes into events; without a bridge nothing here runs.
//
// Texts are UTF-8; offsets into them count characters, not bytes.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win16/user.h"

namespace win16::user {

// An object of the tree: the program itself, a window, the menu of a
// top-level window (its system menu, or the menu it tracks now), an item
// of that menu, an item of a list box or combo box, or a link in the text
// of a window that reads its own (kGetAccessibleText).
struct AccessibleRef {
    enum class Kind : uint8_t { kApplication, kWindow, kMenu, kMenuItem, kListItem, kLink };
    Kind kind = Kind::kApplication;
    HWND window = 0;  // the window; for menus their owner; for list items their list or combo box
    int index = 0;    // the item's or link's position

    bool operator==(const AccessibleRef&) const = default;
};

enum class AccessibleRole : uint8_t {
    kApplication, kFrame, kDialog, kAlert, kPushButton, kCheckBox, kRadioButton, kGroup, kLabel, kIcon,
    kEntry, kList, kListItem, kComboBox, kScrollBar, kMenu, kMenuItem, kCheckMenuItem, kSeparator,
    kDocument, kLink,
};

enum class AccessibleState : uint8_t {
    kActive, kChecked, kCheckable, kEditable, kEnabled, kExpandable, kExpanded, kFocusable, kFocused,
    kHorizontal, kVertical, kIconified, kModal, kPressed, kSelectable, kSelected, kShowing, kVisible,
    kSingleLine, kMultiLine, kIndeterminate, kDefault, kReadOnly, kHasPopup,
    kCount,
};

class AccessibleStates {
public:
    void Set(AccessibleState state, bool on = true) { bits_.set(static_cast<size_t>(state), on); }
    bool Has(AccessibleState state) const { return bits_.test(static_cast<size_t>(state)); }
    bool operator==(const AccessibleStates&) const = default;

private:
    std::bitset<static_cast<size_t>(AccessibleState::kCount)> bits_;
};

// A scroll bar's range and position.
struct AccessibleValue {
    int min = 0;
    int max = 0;
    int current = 0;
    bool operator==(const AccessibleValue&) const = default;
};

// The text a reader reads character by character, and where the caret is.
struct AccessibleText {
    std::string text;
    int caret = 0;
    std::vector<std::pair<int, int>> links;  // [start, end) of each link, in order
    std::optional<int> focused_link;         // the one the keyboard is on
    bool operator==(const AccessibleText&) const = default;
};

struct AccessibleInfo {
    AccessibleRole role = AccessibleRole::kFrame;
    std::string name;
    std::string description;
    AccessibleStates states;
    RECT extents{};  // on the screen
    std::vector<std::string> actions;  // what DoAccessibleAction does, by index: "click", "menu", "press"
    std::string key_binding;           // the mnemonic as "<Alt>k", or empty
    std::optional<AccessibleRef> labelled_by;
    std::optional<AccessibleRef> label_for;
    std::vector<AccessibleRef> group;  // a radio button's group, itself included
    std::optional<AccessibleValue> value;
    std::optional<AccessibleText> text;
};

// The object exists now (a window not destroyed, an item within its menu
// or list).
bool AccessibleExists(const AccessibleRef& object);
AccessibleInfo DescribeAccessible(const AccessibleRef& object);
std::vector<AccessibleRef> AccessibleChildren(const AccessibleRef& object);
// None for the program itself.
std::optional<AccessibleRef> AccessibleParent(const AccessibleRef& object);
// The position of the selected item of a list or combo box; none when
// nothing is selected or the object holds no items.
std::optional<int> SelectedItem(const AccessibleRef& object);
// What has the keyboard: the lit item of an open menu, the selected item of
// a list box with the focus, the focused control or window; none when the
// program does not have it.
std::optional<AccessibleRef> FocusedAccessible();

// Does what the action of that index does, as the user would: the input is
// posted, so that it runs in the program's own loop after the request.
bool DoAccessibleAction(const AccessibleRef& object, int action);
// Moves the keyboard focus there, as the dialog manager does (posted, for
// a control).
bool FocusAccessible(const AccessibleRef& object);
// Selects a list item, as a click on it would.
bool SelectAccessible(const AccessibleRef& object);

// The text of a window's own, as it shows it: what a custom window (a help
// viewer's page) answers to kGetAccessibleText, with its links.
// With lParam 0 it only asks whether the window reads its own.
constexpr UINT kGetAccessibleText = WM_USER + 0x7E0;  // lParam: AccessibleText*; returns TRUE when it answers
// Follows the link of that index (wParam) in that text, as a click would.
constexpr UINT kFollowAccessibleLink = WM_USER + 0x7E1;

}  // namespace win16::user
