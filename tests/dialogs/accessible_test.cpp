// The accessible tree that USER builds from a dialog's controls: what a
// screen reader is told of each, and what its actions do.
#include <algorithm>

#include "atspi/object_codes.h"
#include "dialog_fixture.h"
#include "user/accessibility/accessible.h"
#include "user/accessibility/accessible_text.h"

namespace dialog_test {
namespace {

using win16::user::AccessibleChildren;
using win16::user::AccessibleRef;
using win16::user::AccessibleRole;
using win16::user::AccessibleState;
using win16::user::DescribeAccessible;
using Kind = AccessibleRef::Kind;

class AccessibleTest : public DialogTest {};

// References compare by kind, handle and index, so one built here with index 0 equals the one the
// tree hands out for the same window. The tests below rely on that equality.
AccessibleRef WindowRef(HWND hwnd) { return AccessibleRef{Kind::kWindow, hwnd, 0}; }

// A table drives the check. The dialog is first put into a known state, then each row's control is
// described once and compared with its role, name and states.
TEST_F(AccessibleTest, EachControlHasItsRoleNameAndStates) {
    Open(IDD_CONTROLS);
    const HWND d = Dialog();
    // Checks the second button and clears the others in the range from IDC_RADIO1 to IDC_RADIO3.
    // That is why the table wants kChecked off for Alpha and on for Beta.
    CheckRadioButton(d, IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
    // The value 2 is the third, greyed state of a three-state box. It must read as kIndeterminate
    // and not as kChecked, so the row names one state as on and the other as off.
    CheckDlgButton(d, IDC_THREE, 2);
    struct Case {
        int id;
        AccessibleRole role;
        const char* name;
        // States that must be present. A state in neither this list nor the next is left
        // unchecked, so a row names just what matters for its control.
        std::vector<AccessibleState> on;
        std::vector<AccessibleState> off;
    };
    // Edits show the pairing of states: the writable one is kEditable and not kReadOnly, and the
    // read-only one is the reverse. The name is empty where the control has no text to name it, as
    // for the list, the combo box and the scroll bars.
    const Case cases[] = {
        {IDC_RADIO1, AccessibleRole::kRadioButton, "Alpha", {AccessibleState::kEnabled}, {AccessibleState::kChecked}},
        {IDC_RADIO2, AccessibleRole::kRadioButton, "Beta", {AccessibleState::kChecked, AccessibleState::kCheckable}, {}},
        {IDC_RADIO3, AccessibleRole::kRadioButton, "Gamma", {}, {AccessibleState::kEnabled}},
        {IDC_THREE, AccessibleRole::kCheckBox, "Three", {AccessibleState::kIndeterminate}, {AccessibleState::kChecked}},
        {IDOK, AccessibleRole::kPushButton, "OK", {AccessibleState::kDefault, AccessibleState::kFocusable}, {}},
        {IDCANCEL, AccessibleRole::kPushButton, "Cancel", {}, {AccessibleState::kDefault}},
        {IDC_EDIT, AccessibleRole::kEntry, "", {AccessibleState::kEditable, AccessibleState::kSingleLine}, {AccessibleState::kReadOnly}},
        {IDC_READONLY, AccessibleRole::kEntry, "", {AccessibleState::kReadOnly}, {AccessibleState::kEditable}},
        {IDC_LIST, AccessibleRole::kList, "", {AccessibleState::kFocusable}, {}},
        {IDC_COMBO, AccessibleRole::kComboBox, "", {AccessibleState::kExpandable}, {AccessibleState::kExpanded}},
        {IDC_HSCROLL, AccessibleRole::kScrollBar, "", {AccessibleState::kHorizontal}, {}},
        {IDC_SPIN, AccessibleRole::kScrollBar, "", {AccessibleState::kVertical}, {}},
        {IDC_LEFT, AccessibleRole::kLabel, "Left", {AccessibleState::kShowing}, {AccessibleState::kFocusable}},
        {IDC_FACE, AccessibleRole::kIcon, "", {}, {}},
    };
    // The id is streamed into each expectation, since the loop would otherwise report the same
    // source line for whichever control failed.
    for (const Case& c : cases) {
        const win16::user::AccessibleInfo info = DescribeAccessible(WindowRef(Item(c.id)));
        EXPECT_EQ(info.role, c.role) << c.id;
        EXPECT_EQ(info.name, c.name) << c.id;
        for (AccessibleState s : c.on) EXPECT_TRUE(info.states.Has(s)) << c.id << " lacks " << static_cast<int>(s);
        for (AccessibleState s : c.off) EXPECT_FALSE(info.states.Has(s)) << c.id << " has " << static_cast<int>(s);
    }
    // The shortcut letter comes back in lower case with its modifier, while the name "Alpha" in
    // the table is free of any shortcut mark.
    EXPECT_EQ(DescribeAccessible(WindowRef(Item(IDC_RADIO1))).key_binding, "<Alt>a");
    // A radio button is a member of its group, which the next WS_GROUP ends.
    const std::vector<AccessibleRef> group{WindowRef(Item(IDC_RADIO1)), WindowRef(Item(IDC_RADIO2)), WindowRef(Item(IDC_RADIO3))};
    // The group includes the button that was asked, and vector equality also fixes the order:
    // first to last, as the range was given above.
    EXPECT_EQ(DescribeAccessible(WindowRef(Item(IDC_RADIO2))).group, group);
    // The automatic radio buttons form a separate group of two, so groups in the same dialog do
    // not run into each other.
    EXPECT_EQ(DescribeAccessible(WindowRef(Item(IDC_AUTORADIO1))).group.size(), 2u);
    // Group membership belongs to radio buttons: a check box reports an empty group even though it
    // sits among other controls.
    EXPECT_TRUE(DescribeAccessible(WindowRef(Item(IDC_CHECK))).group.empty());
    EXPECT_EQ(DescribeAccessible(WindowRef(Item(IDC_OTHER))).key_binding, "<Alt>o");

    // Frames and rectangles have nothing to read.
    const std::vector<AccessibleRef> children = AccessibleChildren(WindowRef(d));
    // The two controls exist in the dialog, so they are looked up by id and must be absent from
    // the list of children. A count of 0 shows that they were left out of the tree.
    for (int id : {IDC_PANEL, IDC_BLACK}) {
        EXPECT_EQ(std::count(children.begin(), children.end(), WindowRef(Item(id))), 0) << id;
    }
    EXPECT_EQ(DescribeAccessible(WindowRef(d)).role, AccessibleRole::kDialog);
    EXPECT_EQ(DescribeAccessible(WindowRef(d)).name, "コントロール") << "its caption";
}

// The edit works in CP932 byte offsets, while a screen reader is given UTF-8 text and a caret in
// characters. The test uses text where the two counts differ.
TEST_F(AccessibleTest, AnEditReadsItsTextAndCaretInCharacters) {
    Open(IDD_CONTROLS);
    SetDlgItemText(Dialog(), IDC_EDIT, Cp932("時刻ab").c_str());
    // The low word is the start and the high word the end, both in bytes. Two characters of two
    // bytes make 4, and equal ends give a bare caret.
    SendMessage(Item(IDC_EDIT), EM_SETSEL, 0, MAKELPARAM(4, 4));  // after the two double-byte characters
    const win16::user::AccessibleInfo info = DescribeAccessible(WindowRef(Item(IDC_EDIT)));
    // The lines below dereference the text, so the test has to stop here if the edit gave none.
    ASSERT_TRUE(info.text);
    EXPECT_EQ(info.text->text, "時刻ab");
    // Byte offset 4 becomes character 2. A caret passed on unconverted would give 4, which is the
    // end of the six-byte text's four characters.
    EXPECT_EQ(info.text->caret, 2);
}

// SpanAround works on a string and an offset alone, so this test needs no dialog and does without
// the fixture. Each row gives a text, a place in it and a unit, and the span that must come back.
TEST(AccessibleTextTest, AReaderMovesByCharacterWordAndLine) {
    using win16::user::SpanAround;
    using win16::user::TextSpan;
    using win16::user::TextUnit;
    struct Case {
        const char* text;
        int offset;
        TextUnit unit;
        // The span is half-open and counts characters, not UTF-8 bytes. The four characters of
        // "時刻です" take 12 bytes, yet the span of the whole word is {0, 4}.
        TextSpan span;
    };
    // A line owns its line break. In "title\nab cd\nef" the first break is character 5, so the
    // first line is {0, 6}; the second runs from 6 through its break at 11, giving {6, 12}; the
    // last has no break and is {12, 14}. At the very end of a text a character span is empty, as
    // {4, 4}, and an empty text gives {0, 0}.
    const Case cases[] = {
        {"ab cd", 0, TextUnit::kWord, {0, 3}},  // the blank after a word is its own
        {"ab cd", 2, TextUnit::kWord, {0, 3}},
        {"ab cd", 3, TextUnit::kWord, {3, 5}},
        {"ab cd", 9, TextUnit::kWord, {3, 5}},  // past the end: the last word
        {"時刻\u3000です", 3, TextUnit::kWord, {3, 5}},  // an ideographic space parts words
        {"時刻です", 1, TextUnit::kWord, {0, 4}},
        {"時刻です", 1, TextUnit::kCharacter, {1, 2}},
        {"時刻です", 4, TextUnit::kCharacter, {4, 4}},
        {"title\nab cd\nef", 8, TextUnit::kLine, {6, 12}},
        {"title\nab cd\nef", 0, TextUnit::kLine, {0, 6}},
        {"title\nab cd\nef", 13, TextUnit::kLine, {12, 14}},
        {"", 0, TextUnit::kLine, {0, 0}},
    };
    for (const Case& c : cases) {
        // The span's ends are printed on failure, because the row alone would not show what was
        // returned.
        const TextSpan span = SpanAround(c.text, c.offset, c.unit);
        EXPECT_EQ(span, c.span) << c.text << " at " << c.offset << " gives " << span.start << ".." << span.end;
    }
}

// The link between a label and its field must hold in both directions: the field's labelled_by
// names the text, and the text's label_for names the field. Both ends are checked for each pair.
TEST_F(AccessibleTest, ATextNamesTheFieldAfterItOrBeforeItOnItsRow) {
    Open(IDD_LABELS);
    const win16::user::AccessibleInfo name = DescribeAccessible(WindowRef(Item(IDC_NAME)));
    // An edit has no caption of its own, so its accessible name is the label's text, colon
    // included.
    EXPECT_EQ(name.name, "Name:");
    EXPECT_EQ(name.labelled_by, WindowRef(Item(IDC_LEFT)));
    EXPECT_EQ(DescribeAccessible(WindowRef(Item(IDC_LEFT))).label_for, WindowRef(Item(IDC_NAME)));
    // A field with no text before it takes the unit written right after it.
    EXPECT_EQ(DescribeAccessible(WindowRef(Item(IDC_READONLY))).labelled_by, WindowRef(Item(IDC_RIGHT)));
    // The fallback to a text on the right supplies the name as well as the link.
    EXPECT_EQ(DescribeAccessible(WindowRef(Item(IDC_READONLY))).name, "min");
    EXPECT_EQ(DescribeAccessible(WindowRef(Item(IDC_RIGHT))).label_for, WindowRef(Item(IDC_READONLY)));
    // A text before a button, and a field with no text beside it, stand alone.
    EXPECT_FALSE(DescribeAccessible(WindowRef(Item(IDC_CENTRE))).label_for);
    // With no link the reference tests as false, so a caller can check it before using it.
    EXPECT_FALSE(DescribeAccessible(WindowRef(Item(IDC_EDIT))).labelled_by);
    // The role depends on the contents. This dialog has edits and stays a kDialog, while the next
    // test's box has no field and becomes a kAlert.
    EXPECT_EQ(DescribeAccessible(WindowRef(Dialog())).role, AccessibleRole::kDialog) << "it has fields to fill";
}

// An alert is announced as a message, so its name must carry something to read. The template has
// no caption, and the name falls back to the text of a static control.
TEST_F(AccessibleTest, ABoxThatOnlyTellsIsAnAlertReadingItsTexts) {
    Open(IDD_FONT);
    const win16::user::AccessibleInfo info = DescribeAccessible(WindowRef(Dialog()));
    EXPECT_EQ(info.role, AccessibleRole::kAlert);
    EXPECT_EQ(info.name, "Helv") << "with no caption its text names it";
}

// The list window holds the keyboard focus, but the reader is told of an item inside it. The test
// covers the order of items, their states, the focus and a selection made through the accessible
// interface.
TEST_F(AccessibleTest, ListItemsAreSelectedAsTheListSaysAndTheFocusIsOnTheSelectedOne) {
    Open(IDD_CONTROLS);
    const HWND list = Item(IDC_LIST);
    // The strings go in as b, a, c and the list sorts them to a, b, c. Item indexes below are
    // positions in that sorted order, not the order of adding.
    for (const char* text : {"b", "a", "c"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Index 1 is "b" after sorting, so items[1] is the item expected to be selected and focused.
    SendMessage(list, LB_SETCURSEL, 1, 0);
    const std::vector<AccessibleRef> items = AccessibleChildren(WindowRef(list));
    // The test indexes up to items[2] below, so it must stop here if the count is wrong.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(DescribeAccessible(items[0]).name, "a") << "in the list's own order";
    EXPECT_TRUE(DescribeAccessible(items[1]).states.Has(AccessibleState::kSelected));
    EXPECT_FALSE(DescribeAccessible(items[0]).states.Has(AccessibleState::kSelected));
    SetFocus(list);
    // GetFocus would give the list window. FocusedAccessible goes one level deeper and returns the
    // selected item's reference.
    EXPECT_EQ(win16::user::FocusedAccessible(), items[1]);
    EXPECT_TRUE(DescribeAccessible(items[1]).states.Has(AccessibleState::kFocused));

    // Selected through the reader, as a click would: the dialog hears of it.
    Log().commands.clear();
    // The call reports that the request was accepted. Its effect is checked after Pump, which
    // delivers what was queued.
    EXPECT_TRUE(win16::user::SelectAccessible(items[2]));
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // LB_SETCURSEL sends no notification, so a selection made that way would leave this count at
    // 0. One LBN_SELCHANGE shows that the change came as user input does.
    EXPECT_EQ(Log().Count(IDC_LIST, LBN_SELCHANGE), 1);
    // Three items have indexes 0 to 2, so 3 is the first that does not exist. A reader may still
    // hold such a reference after a list has shrunk.
    EXPECT_FALSE(win16::user::AccessibleExists(AccessibleRef{Kind::kListItem, list, 3}));
}

// An action is accepted or refused at once, but its effect comes when the message queue runs. A
// click may open a modal dialog, and the request must return before that loop starts.
TEST_F(AccessibleTest, AnActionDoesWhatAClickDoes) {
    Open(IDD_CONTROLS);
    Log().commands.clear();
    EXPECT_TRUE(win16::user::DoAccessibleAction(WindowRef(Item(IDC_AUTOCHECK)), 0));
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTOCHECK), 0u) << "posted, not done inside the request";
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_AUTOCHECK), 1u);
    // For a plain push button the visible effect is the BN_CLICKED notification to the dialog, so
    // the log is checked instead of a check state.
    EXPECT_TRUE(win16::user::DoAccessibleAction(WindowRef(Item(IDC_OTHER)), 0));
    Pump();
    EXPECT_EQ(Log().Count(IDC_OTHER, BN_CLICKED), 1);
    // The return value tells the reader of a refusal, both for a control that cannot be clicked
    // and for an action index beyond the single action 0.
    EXPECT_FALSE(win16::user::DoAccessibleAction(WindowRef(Item(IDC_RADIO3)), 0)) << "a disabled button";
    EXPECT_FALSE(win16::user::DoAccessibleAction(WindowRef(Item(IDC_OTHER)), 1)) << "no second action";
}

// The request succeeds before the focus has moved, so the test looks at the focus both before and
// after Pump. FocusedAccessible must then agree with GetFocus.
TEST_F(AccessibleTest, TheFocusMovesAsTheDialogManagerMovesItAfterTheRequest) {
    Open(IDD_CONTROLS);
    SetFocus(Item(IDC_EDIT));
    EXPECT_TRUE(win16::user::FocusAccessible(WindowRef(Item(IDC_CHECK))));
    EXPECT_EQ(GetFocus(), Item(IDC_EDIT)) << "not inside the request";
    Pump();
    EXPECT_EQ(GetFocus(), Item(IDC_CHECK));
    EXPECT_EQ(win16::user::FocusedAccessible(), WindowRef(Item(IDC_CHECK)));
}

// The owner's system menu serves as the sample. One item is added with a check mark and an
// existing one is greyed, then the whole menu is compared with its flags.
TEST_F(AccessibleTest, MenuItemsAreCheckedAndGreyedAsTheirFlagsSay) {
    const HWND owner = Owner();
    const HMENU menu = GetSystemMenu(owner, FALSE);
    // The item is appended last, so items.back() finds it later. Its text holds a shortcut mark, a
    // name and, after the tab, an accelerator.
    AppendMenu(menu, MF_STRING, 0x100, "&Hold\tCtrl+H");
    CheckMenuItem(menu, 0x100, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
    // A menu is referred to by the window that owns it, not by its HMENU.
    const AccessibleRef menu_ref{Kind::kMenu, owner, 0};
    const std::vector<AccessibleRef> items = AccessibleChildren(menu_ref);
    // Separators count too. With equal sizes an item's index is its position in the menu, which
    // the GetMenuState and GetMenuItemID calls below depend on.
    ASSERT_EQ(static_cast<int>(items.size()), GetMenuItemCount(menu));
    const win16::user::AccessibleInfo hold = DescribeAccessible(items.back());
    EXPECT_EQ(hold.role, AccessibleRole::kCheckMenuItem);
    EXPECT_TRUE(hold.states.Has(AccessibleState::kChecked));
    EXPECT_EQ(hold.name, "Hold");
    // The text "&Hold\tCtrl+H" is taken apart: "Hold" is the name, the letter after the ampersand
    // gives "<Alt>h", and what follows the tab is the description.
    EXPECT_EQ(hold.key_binding, "<Alt>h");
    EXPECT_EQ(hold.description, "Ctrl+H");
    for (const AccessibleRef& item : items) {
        const UINT flags = GetMenuState(menu, static_cast<UINT>(item.index), MF_BYPOSITION);
        const win16::user::AccessibleInfo info = DescribeAccessible(item);
        // A separator has a role but no meaningful enabled state, so the two kinds of item are
        // checked differently.
        if (flags & MF_SEPARATOR) {
            EXPECT_EQ(info.role, AccessibleRole::kSeparator);
        } else {
            EXPECT_EQ(info.states.Has(AccessibleState::kEnabled), !(flags & MF_GRAYED)) << info.name;
        }
    }
    // A greyed item's action is refused, as its command would be.
    const auto move = std::find_if(items.begin(), items.end(), [&](const AccessibleRef& item) {
        return GetMenuItemID(menu, item.index) == SC_MOVE;
    });
    // SC_MOVE must have been found before the iterator is dereferenced.
    ASSERT_NE(move, items.end());
    EXPECT_FALSE(win16::user::DoAccessibleAction(*move, 0));
}

// A path must survive a round trip: PathOf writes the reference as text and ObjectAt reads back an
// equal one. The samples cover the default reference, windows, menus, menu items, list items and
// links.
TEST_F(AccessibleTest, EveryObjectHasAPathThatNamesItAgain) {
    Open(IDD_CONTROLS);
    const AccessibleRef objects[] = {
        AccessibleRef{}, WindowRef(Dialog()), AccessibleRef{Kind::kMenu, Owner(), 0},
        AccessibleRef{Kind::kMenuItem, Owner(), 3}, AccessibleRef{Kind::kListItem, Item(IDC_LIST), 12},
        AccessibleRef{Kind::kLink, Dialog(), 0},
    };
    // The references need not point at something that exists. Item 12 of the list was never added,
    // yet its path must still parse to the same value.
    for (const AccessibleRef& object : objects) {
        const std::string path = win16::atspi::PathOf(object);
        EXPECT_EQ(win16::atspi::ObjectAt(path), object) << path;
    }
    // Malformed paths must give no object: no name at all, a letter without its number, an index
    // on a window, unaccepted letters, a handle of 70000 that does not fit in 16 bits, a negative
    // index, and a path outside the expected root.
    for (const char* bad : {"/org/a11y/atspi/accessible/", "/org/a11y/atspi/accessible/w", "/org/a11y/atspi/accessible/w12_3",
                            "/org/a11y/atspi/accessible/n12", "/org/a11y/atspi/accessible/x12",
                            "/org/a11y/atspi/accessible/w70000", "/org/a11y/atspi/accessible/i1_-2", "/elsewhere/w1"}) {
        EXPECT_FALSE(win16::atspi::ObjectAt(bad)) << bad;
    }
}

}  // namespace
}  // namespace dialog_test
