#include "atspi/object_codes.h"

#include <charconv>
#include <utility>

namespace win16::atspi {
namespace {

using user::AccessibleRef;
using user::AccessibleRole;
using user::AccessibleState;
using Kind = AccessibleRef::Kind;

struct RoleCode {
    uint32_t number;
    const char* name;
};

RoleCode CodeOf(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::kApplication: return {75, "application"};
        case AccessibleRole::kFrame: return {23, "frame"};
        case AccessibleRole::kDialog: return {16, "dialog"};
        case AccessibleRole::kAlert: return {2, "alert"};
        case AccessibleRole::kPushButton: return {43, "push button"};
        case AccessibleRole::kCheckBox: return {7, "check box"};
        case AccessibleRole::kRadioButton: return {44, "radio button"};
        case AccessibleRole::kGroup: return {39, "panel"};
        case AccessibleRole::kLabel: return {29, "label"};
        case AccessibleRole::kIcon: return {26, "icon"};
        case AccessibleRole::kEntry: return {79, "entry"};
        case AccessibleRole::kList: return {31, "list"};
        case AccessibleRole::kListItem: return {32, "list item"};
        case AccessibleRole::kComboBox: return {11, "combo box"};
        case AccessibleRole::kScrollBar: return {48, "scroll bar"};
        case AccessibleRole::kMenu: return {33, "menu"};
        case AccessibleRole::kMenuItem: return {35, "menu item"};
        case AccessibleRole::kCheckMenuItem: return {8, "check menu item"};
        case AccessibleRole::kSeparator: return {50, "separator"};
        case AccessibleRole::kDocument: return {94, "document text"};
        case AccessibleRole::kLink: return {88, "link"};
    }
    return {67, "unknown"};
}

// The number of each state on the bus; some of USER's stand for two.
struct StateCode {
    AccessibleState state;
    uint32_t number;
    const char* name;
};
constexpr StateCode kStateCodes[] = {
    {AccessibleState::kActive, 1, "active"},        {AccessibleState::kChecked, 4, "checked"},
    {AccessibleState::kEditable, 7, "editable"},    {AccessibleState::kEnabled, 8, "enabled"},
    {AccessibleState::kEnabled, 24, "sensitive"},   {AccessibleState::kExpandable, 9, "expandable"},
    {AccessibleState::kExpanded, 10, "expanded"},   {AccessibleState::kFocusable, 11, "focusable"},
    {AccessibleState::kFocused, 12, "focused"},     {AccessibleState::kHorizontal, 14, "horizontal"},
    {AccessibleState::kIconified, 15, "iconified"}, {AccessibleState::kModal, 16, "modal"},
    {AccessibleState::kMultiLine, 17, "multi-line"}, {AccessibleState::kPressed, 20, "pressed"},
    {AccessibleState::kSelectable, 22, "selectable"}, {AccessibleState::kSelected, 23, "selected"},
    {AccessibleState::kShowing, 25, "showing"},     {AccessibleState::kSingleLine, 26, "single-line"},
    {AccessibleState::kVertical, 29, "vertical"},   {AccessibleState::kVisible, 30, "visible"},
    {AccessibleState::kIndeterminate, 32, "indeterminate"}, {AccessibleState::kDefault, 39, "is-default"},
    {AccessibleState::kCheckable, 41, "checkable"}, {AccessibleState::kHasPopup, 42, "has-popup"},
    {AccessibleState::kReadOnly, 43, "read-only"},
};

char PrefixOf(Kind kind) {
    switch (kind) {
        case Kind::kWindow: return 'w';
        case Kind::kMenu: return 'm';
        case Kind::kMenuItem: return 'n';
        case Kind::kListItem: return 'i';
        case Kind::kLink: return 'l';
        case Kind::kApplication: break;
    }
    return 'r';
}

std::optional<Kind> KindOf(char prefix) {
    switch (prefix) {
        case 'w': return Kind::kWindow;
        case 'm': return Kind::kMenu;
        case 'n': return Kind::kMenuItem;
        case 'i': return Kind::kListItem;
        case 'l': return Kind::kLink;
        default: return std::nullopt;
    }
}

bool Indexed(Kind kind) { return kind == Kind::kMenuItem || kind == Kind::kListItem || kind == Kind::kLink; }

std::optional<int> NumberAt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

// w<window>, m<owner>, n<owner>_<position>, i<list>_<index>, l<window>_<link>
std::string PathOf(const AccessibleRef& object) {
    if (object.kind == Kind::kApplication) return kRootPath;
    std::string path = kPathPrefix;
    path += PrefixOf(object.kind);
    path += std::to_string(object.window);
    if (Indexed(object.kind)) path += "_" + std::to_string(object.index);
    return path;
}

std::optional<AccessibleRef> ObjectAt(std::string_view path) {
    if (path == kRootPath) return AccessibleRef{};
    const std::string_view prefix = kPathPrefix;
    if (path.substr(0, prefix.size()) != prefix || path.size() < prefix.size() + 2) return std::nullopt;
    std::string_view rest = path.substr(prefix.size());
    const std::optional<Kind> kind = KindOf(rest[0]);
    if (!kind) return std::nullopt;
    rest.remove_prefix(1);
    const bool indexed = Indexed(*kind);
    const size_t underscore = rest.find('_');
    if (indexed != (underscore != std::string_view::npos)) return std::nullopt;
    const std::optional<int> window = NumberAt(rest.substr(0, underscore));
    const std::optional<int> index = indexed ? NumberAt(rest.substr(underscore + 1)) : std::optional<int>(0);
    if (!window || !index || *window > 0xFFFF) return std::nullopt;
    return AccessibleRef{*kind, static_cast<HWND>(*window), *index};
}

uint32_t RoleNumber(AccessibleRole role) { return CodeOf(role).number; }
std::string RoleName(AccessibleRole role) { return CodeOf(role).name; }

StateWords StateSet(const user::AccessibleStates& states) {
    StateWords words;
    for (const StateCode& code : kStateCodes) {
        if (!states.Has(code.state)) continue;
        (code.number < 32 ? words.low : words.high) |= 1u << (code.number % 32);
    }
    return words;
}

const char* StateEventName(AccessibleState state) {
    for (const StateCode& code : kStateCodes) {
        if (code.state == state) return code.name;
    }
    return "";
}

}  // namespace win16::atspi
