// Windows and controls as a reader is shown them: the icon as a button that
// does what a double click does, dialogs (a box that only tells something
// and offers buttons as an alert), and the classic controls with their
// states, labels, texts and values.
#include <string>

#include "kernel/cp932.h"
#include "user/accessibility/accessible_parts.h"
#include "user/accessibility/accessible_text.h"
#include "user/controls/control_button.h"
#include "user/controls/control_classes.h"
#include "user/dialogs/dialog_state.h"
#include "user/windows/window_ops.h"

namespace win16::user {
namespace {

using Role = AccessibleRole;
using State = AccessibleState;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool IsClass(const std::string& name, const char* class_name) { return name == class_name; }

std::optional<Role> ButtonRole(DWORD style) {
    switch (ButtonType(style)) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return Role::kCheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return Role::kRadioButton;
        case BS_GROUPBOX: return Role::kGroup;
        default: return Role::kPushButton;
    }
}

// A static with nothing to read (a frame, a rectangle, an empty text) is
// left out.
std::optional<Role> StaticRole(HWND hwnd) {
    const DWORD kind = StyleOf(hwnd) & 0x0F;
    if (kind == SS_ICON) return Role::kIcon;
    if (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) return std::nullopt;
    if (WindowTextOf(hwnd).empty()) return std::nullopt;
    return Role::kLabel;
}

// Only tells and offers buttons: no field, list or choice to make.
bool OnlyTells(HWND dialog) {
    bool tells = false;
    for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        const std::optional<Role> role = RoleOfWindow(c);
        if (role == Role::kLabel) tells = true;
        if (role && role != Role::kLabel && role != Role::kIcon && role != Role::kPushButton && role != Role::kGroup) return false;
    }
    return tells;
}

bool AnswersText(HWND hwnd) { return SendMessage(hwnd, kGetAccessibleText, 0, 0) != 0; }

std::optional<Role> TopLevelRole(HWND hwnd, const std::string& class_name) {
    if (IsClass(class_name, kIconTitleClass) || IsClass(class_name, kMenuClass) || IsClass(class_name, kComboListClass)) return std::nullopt;
    if (IsIconic(hwnd)) return Role::kPushButton;
    if (FindDialog(hwnd) != nullptr) return OnlyTells(hwnd) ? Role::kAlert : Role::kDialog;
    return AnswersText(hwnd) ? Role::kDocument : Role::kFrame;
}

std::optional<Role> ChildRole(HWND hwnd, const std::string& class_name) {
    if (IsClass(class_name, kButtonClass)) return ButtonRole(StyleOf(hwnd));
    if (IsClass(class_name, kStaticClass)) return StaticRole(hwnd);
    if (IsClass(class_name, kEditClass)) return Role::kEntry;
    if (IsClass(class_name, kListBoxClass)) return Role::kList;
    if (IsClass(class_name, kComboBoxClass)) return Role::kComboBox;
    if (IsClass(class_name, kScrollBarClass)) return Role::kScrollBar;
    return AnswersText(hwnd) ? Role::kDocument : Role::kGroup;
}

bool NeedsLabel(std::optional<Role> role) {
    return role == Role::kEntry || role == Role::kList || role == Role::kComboBox || role == Role::kScrollBar;
}

bool IsLabel(HWND hwnd) { return hwnd != 0 && RoleOfWindow(hwnd) == Role::kLabel; }

// A unit written right after a field on its row ("時", "分"): the text
// starts where the field ends and shares its line.
bool NamesFromTheRight(HWND field, HWND text) {
    const RECT f = ScreenRectOf(field), t = ScreenRectOf(text);
    return t.left >= f.right - 2 && t.left <= f.right + 4 && t.top < f.bottom && t.bottom > f.top;
}

// A text static names the field that follows it, as dialogs are laid out;
// a field with none before it is named by a unit written right after it.
HWND FieldLabel(HWND field) {
    if (const HWND previous = GetWindow(field, GW_HWNDPREV); IsLabel(previous)) return previous;
    const HWND parent = GetParent(field);
    for (HWND c = GetWindow(parent, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        if (IsLabel(c) && NamesFromTheRight(field, c)) return c;
    }
    return 0;
}

// The field a text names, the other way round.
HWND LabelledField(HWND label) {
    if (const HWND next = GetWindow(label, GW_HWNDNEXT); next != 0 && NeedsLabel(RoleOfWindow(next)) && FieldLabel(next) == label) {
        return next;
    }
    for (HWND c = GetWindow(GetParent(label), GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        if (NeedsLabel(RoleOfWindow(c)) && !IsLabel(GetWindow(c, GW_HWNDPREV)) && NamesFromTheRight(c, label)) return c;
    }
    return 0;
}

std::string ShownText(HWND hwnd) { return LabelOf(WindowTextOf(hwnd)).text; }

// What every window shares: its place, whether it shows and takes input.
void DescribeCommon(HWND hwnd, AccessibleInfo& info) {
    info.extents = ScreenRectOf(hwnd);
    info.states.Set(State::kEnabled, IsWindowEnabled(hwnd) != FALSE);
    info.states.Set(State::kVisible, (StyleOf(hwnd) & WS_VISIBLE) != 0);
    info.states.Set(State::kShowing, IsWindowVisible(hwnd) != FALSE);
    const std::optional<AccessibleRef> focus = FocusedAccessible();
    info.states.Set(State::kFocused, focus && *focus == AccessibleRef{AccessibleRef::Kind::kWindow, hwnd, 0});
}

std::string TellingTexts(HWND dialog) {
    std::string texts;
    for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        if (RoleOfWindow(c) != Role::kLabel) continue;
        if (!texts.empty()) texts += ' ';
        texts += ShownText(c);
    }
    return texts;
}

void DescribeOwnText(HWND hwnd, AccessibleInfo& info) {
    AccessibleText text;
    if (SendMessage(hwnd, kGetAccessibleText, 0, reinterpret_cast<LPARAM>(&text)) != 0) info.text = std::move(text);
    info.states.Set(State::kFocusable);
    info.states.Set(State::kMultiLine);
}

void DescribeTopLevel(HWND hwnd, AccessibleInfo& info) {
    const std::string text = cp932::ToUtf8(WindowTextOf(hwnd));
    if (info.role == Role::kPushButton) {
        // The icon: named by its program's class, its changing title read
        // as the description.
        info.name = cp932::ToUtf8(ClassNameOf(hwnd));
        info.description = text;
        info.actions = {"click", "menu"};
        info.states.Set(State::kIconified);
        info.states.Set(State::kFocusable);
        info.states.Set(State::kHasPopup);
        info.states.Set(State::kFocused, info.states.Has(State::kFocused) || GetActiveWindow() == hwnd);
        return;
    }
    info.name = text;
    if (info.role == Role::kDocument) DescribeOwnText(hwnd, info);
    if (info.role == Role::kAlert) {
        // Its texts are read as its labels after its caption; a box with
        // no caption is named by them.
        if (info.name.empty()) info.name = TellingTexts(hwnd);
    }
    info.states.Set(State::kActive, GetActiveWindow() == hwnd);
    const DialogState* dialog = FindDialog(hwnd);
    info.states.Set(State::kModal, dialog != nullptr && dialog->disabled_owner != 0);
}

void DescribeButton(HWND hwnd, AccessibleInfo& info) {
    const ShownLabel label = LabelOf(WindowTextOf(hwnd));
    info.name = label.text;
    info.key_binding = label.key_binding;
    if (info.role == Role::kGroup) return;
    info.actions = {"click"};
    info.states.Set(State::kFocusable);
    const UINT state = static_cast<UINT>(SendMessage(hwnd, BM_GETSTATE, 0, 0));
    if (info.role == Role::kPushButton) {
        info.states.Set(State::kPressed, (state & BST_PUSHED) != 0);
        info.states.Set(State::kDefault, ButtonType(StyleOf(hwnd)) == BS_DEFPUSHBUTTON);
        return;
    }
    info.states.Set(State::kCheckable);
    info.states.Set(State::kChecked, (state & 3) == BST_CHECKED);
    info.states.Set(State::kIndeterminate, (state & 3) == BST_INDETERMINATE);
}

void DescribeEdit(HWND hwnd, AccessibleInfo& info) {
    const DWORD style = StyleOf(hwnd);
    info.states.Set(State::kFocusable);
    info.states.Set(State::kReadOnly, (style & ES_READONLY) != 0);
    info.states.Set(State::kEditable, (style & ES_READONLY) == 0);
    info.states.Set((style & ES_MULTILINE) ? State::kMultiLine : State::kSingleLine);
    const std::string text = WindowTextOf(hwnd);
    const DWORD selection = static_cast<DWORD>(SendMessage(hwnd, EM_GETSEL, 0, 0));
    info.text = AccessibleText{cp932::ToUtf8(text), CharacterOffset(text, HIWORD(selection)), {}};
}

void DescribeCombo(HWND hwnd, AccessibleInfo& info) {
    info.states.Set(State::kFocusable);
    info.states.Set(State::kExpandable);
    info.states.Set(State::kHasPopup);
    info.states.Set(State::kExpanded, SendMessage(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0);
    info.actions = {"press"};
    const int selected = static_cast<int>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
    if (selected >= 0) info.name = DescribeListItem(hwnd, selected).name;
}

void DescribeScrollBar(HWND hwnd, AccessibleInfo& info) {
    info.states.Set(State::kFocusable, (StyleOf(hwnd) & WS_TABSTOP) != 0);
    info.states.Set((StyleOf(hwnd) & SBS_VERT) ? State::kVertical : State::kHorizontal);
    AccessibleValue value;
    GetScrollRange(hwnd, SB_CTL, &value.min, &value.max);
    value.current = GetScrollPos(hwnd, SB_CTL);
    info.value = value;
}

// The radio buttons of the group (from a WS_GROUP control to the next) that
// `radio` is in, as the arrow keys go round it.
std::vector<AccessibleRef> RadioGroup(HWND radio) {
    HWND first = radio;
    while (!(StyleOf(first) & WS_GROUP) && GetWindow(first, GW_HWNDPREV) != 0) first = GetWindow(first, GW_HWNDPREV);
    std::vector<AccessibleRef> group;
    for (HWND c = first; c != 0 && (c == first || !(StyleOf(c) & WS_GROUP)); c = GetWindow(c, GW_HWNDNEXT)) {
        if (RoleOfWindow(c) == Role::kRadioButton) group.push_back(AccessibleRef{AccessibleRef::Kind::kWindow, c, 0});
    }
    return group;
}

void DescribeRelations(HWND hwnd, AccessibleInfo& info) {
    if (info.role == Role::kRadioButton) info.group = RadioGroup(hwnd);
    if (NeedsLabel(info.role)) {
        if (const HWND label = FieldLabel(hwnd); label != 0) {
            info.labelled_by = AccessibleRef{AccessibleRef::Kind::kWindow, label, 0};
            if (info.name.empty()) info.name = ShownText(label);
        }
    }
    if (info.role == Role::kLabel) {
        if (const HWND field = LabelledField(hwnd); field != 0) info.label_for = AccessibleRef{AccessibleRef::Kind::kWindow, field, 0};
    }
}

void DescribeControl(HWND hwnd, AccessibleInfo& info) {
    switch (info.role) {
        case Role::kPushButton:
        case Role::kCheckBox:
        case Role::kRadioButton:
        case Role::kGroup: DescribeButton(hwnd, info); break;
        case Role::kLabel: info.name = ShownText(hwnd); break;
        case Role::kEntry: DescribeEdit(hwnd, info); break;
        case Role::kList: info.states.Set(State::kFocusable); break;
        case Role::kComboBox: DescribeCombo(hwnd, info); break;
        case Role::kScrollBar: DescribeScrollBar(hwnd, info); break;
        case Role::kDocument: DescribeOwnText(hwnd, info); break;
        default: break;
    }
    DescribeRelations(hwnd, info);
}

}  // namespace

std::optional<AccessibleRole> RoleOfWindow(HWND hwnd) {
    const std::string class_name = ClassNameOf(hwnd);
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) return ChildRole(hwnd, class_name);
    return TopLevelRole(hwnd, class_name);
}

AccessibleInfo DescribeWindow(HWND hwnd) {
    AccessibleInfo info;
    const std::optional<Role> role = RoleOfWindow(hwnd);
    if (!role) return info;
    info.role = *role;
    DescribeCommon(hwnd, info);
    if (StyleOf(hwnd) & WS_CHILD) {
        DescribeControl(hwnd, info);
    } else {
        DescribeTopLevel(hwnd, info);
    }
    return info;
}

bool WindowAction(HWND hwnd, int action) {
    const AccessibleInfo info = DescribeWindow(hwnd);
    if (action < 0 || static_cast<size_t>(action) >= info.actions.size() || !info.states.Has(State::kEnabled)) return false;
    const std::string& name = info.actions[action];
    if (!(StyleOf(hwnd) & WS_CHILD)) {
        // The icon: its double click, or its system menu as from the keyboard.
        if (name == "click") return PostMessage(hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0) != FALSE;
        return PostMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0) != FALSE;
    }
    if (name == "press") return PostMessage(hwnd, CB_SHOWDROPDOWN, SendMessage(hwnd, CB_GETDROPPEDSTATE, 0, 0) == 0, 0) != FALSE;
    return PostMessage(hwnd, kButtonClick, 0, 0) != FALSE;
}

}  // namespace win16::user
