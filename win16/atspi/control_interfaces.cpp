// org.a11y.atspi.Component, Action, Text, Value and Selection.
#include <algorithm>

#include "atspi/interfaces.h"
#include "user/accessibility/accessible_text.h"

namespace win16::atspi {
namespace {

using user::AccessibleRef;

constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kSelection = "org.a11y.atspi.Selection";

// Fails when the first argument is missing or is not a 32-bit integer. No error object is passed,
// so the callers learn just that it failed.
bool IntArg(CallContext& c, dbus_int32_t& value) {
    return dbus::Lib().dbus_message_get_args(c.call, nullptr, DBUS_TYPE_INT32, &value, DBUS_TYPE_INVALID) != FALSE;
}

// RECT holds edges while the reader wants a width and a height: left 10 and right 110 are written
// as 10 and 100.
void WriteRect(MessageWriter& reply, const RECT& r) {
    MessageWriter s = reply.Struct();
    s.Int(r.left);
    s.Int(r.top);
    s.Int(r.right - r.left);
    s.Int(r.bottom - r.top);
}

// --- Component: the place on the screen (window and screen coordinates
// are the same here: every window of ours is placed by the program).

bool GetExtents(CallContext& c, MessageWriter& reply) {
    WriteRect(reply, c.info.extents);
    return true;
}

bool GetPosition(CallContext& c, MessageWriter& reply) {
    MessageWriter s = reply.Struct();
    s.Int(c.info.extents.left);
    s.Int(c.info.extents.top);
    return true;
}

bool GetSize(CallContext& c, MessageWriter& reply) {
    MessageWriter s = reply.Struct();
    s.Int(c.info.extents.right - c.info.extents.left);
    s.Int(c.info.extents.bottom - c.info.extents.top);
    return true;
}

bool Contains(CallContext& c, MessageWriter& reply) {
    dbus_int32_t x = 0, y = 0;
    dbus_uint32_t type = 0;
    // The coordinate type is read because it belongs to the call's arguments, but it does not
    // alter the answer, as window and screen coordinates agree.
    if (!dbus::Lib().dbus_message_get_args(c.call, nullptr, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_UINT32, &type, DBUS_TYPE_INVALID)) {
        return false;
    }
    const RECT& r = c.info.extents;
    // The right and bottom edges lie outside: with left 0 and right 10, x = 9 is inside and x = 10
    // is not.
    reply.Bool(x >= r.left && x < r.right && y >= r.top && y < r.bottom);
    return true;
}

bool GetLayer(CallContext& c, MessageWriter& reply) {
    // A default AccessibleRef is the root of the tree, so its direct children count as windows. A
    // menu does too, whatever its parent is.
    const bool window = c.info.role == user::AccessibleRole::kMenu || user::AccessibleParent(c.object) == AccessibleRef{};
    reply.UInt(window ? 7 : 3);  // a window, or a widget inside one
    return true;
}

bool GrabFocus(CallContext& c, MessageWriter& reply) {
    reply.Bool(user::FocusAccessible(c.object));
    return true;
}

// --- Action

bool ActionIndex(CallContext& c, dbus_int32_t& index) {
    // With two actions, indexes 0 and 1 pass. The callers index c.info.actions straight after this
    // check, so it must come first.
    return IntArg(c, index) && index >= 0 && static_cast<size_t>(index) < c.info.actions.size();
}

bool GetActionName(CallContext& c, MessageWriter& reply) {
    dbus_int32_t index = 0;
    if (!ActionIndex(c, index)) return false;
    reply.String(c.info.actions[index]);
    return true;
}

bool GetActionDescription(CallContext& c, MessageWriter& reply) {
    dbus_int32_t index = 0;
    if (!ActionIndex(c, index)) return false;
    // There is no description to give, but a bad index still fails as it does in the other action
    // calls.
    reply.String("");
    return true;
}

bool GetKeyBinding(CallContext& c, MessageWriter& reply) {
    dbus_int32_t index = 0;
    if (!ActionIndex(c, index)) return false;
    // An object has a single key binding, and it belongs to its first action; later ones get an
    // empty string.
    reply.String(index == 0 ? c.info.key_binding : std::string());
    return true;
}

bool GetActions(CallContext& c, MessageWriter& reply) {
    MessageWriter array = reply.Array("(sss)");
    // Gives the same name, description and key binding for each index as the single calls above,
    // so a change to one of them belongs here too.
    for (size_t i = 0; i < c.info.actions.size(); ++i) {
        MessageWriter action = array.Struct();
        action.String(c.info.actions[i]);
        action.String("");
        action.String(i == 0 ? c.info.key_binding : std::string());
    }
    return true;
}

bool DoAction(CallContext& c, MessageWriter& reply) {
    dbus_int32_t index = 0;
    if (!ActionIndex(c, index)) return false;
    // A false in the reply is still an answer: the index was good but the action was not done. A
    // bad index gives no reply value at all.
    reply.Bool(user::DoAccessibleAction(c.object, index));
    return true;
}

// --- Text: offsets count characters; a line ends at a line break.

const std::string& TextOf(const CallContext& c) {
    // Static because a reference is returned, which must outlive the call. An object without text
    // is treated as having an empty one, so the text calls need no check of their own.
    static const std::string empty;
    return c.info.text ? c.info.text->text : empty;
}

bool GetText(CallContext& c, MessageWriter& reply) {
    dbus_int32_t start = 0, end = 0;
    if (!dbus::Lib().dbus_message_get_args(c.call, nullptr, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end, DBUS_TYPE_INVALID)) return false;
    reply.String(user::CharacterSlice(TextOf(c), start, end));
    return true;
}

bool WriteSpan(CallContext& c, MessageWriter& reply, int offset, user::TextUnit unit) {
    // The piece is returned with its own bounds, which may start before the offset asked for; a
    // reader can go on from span.end.
    const user::TextSpan span = user::SpanAround(TextOf(c), offset, unit);
    MessageWriter s = reply.Struct();
    s.String(user::CharacterSlice(TextOf(c), span.start, span.end));
    s.Int(span.start);
    s.Int(span.end);
    return true;
}

bool OffsetAndUnit(CallContext& c, dbus_int32_t& offset, dbus_uint32_t& unit) {
    return dbus::Lib().dbus_message_get_args(c.call, nullptr, DBUS_TYPE_INT32, &offset, DBUS_TYPE_UINT32, &unit, DBUS_TYPE_INVALID) != FALSE;
}

// Granularity 0 is a character, 1 a word; sentences, lines and paragraphs
// are read a line at a time.
bool GetStringAtOffset(CallContext& c, MessageWriter& reply) {
    dbus_int32_t offset = 0;
    dbus_uint32_t granularity = 0;
    if (!OffsetAndUnit(c, offset, granularity)) return false;
    const user::TextUnit unit = granularity == 0 ? user::TextUnit::kCharacter : granularity == 1 ? user::TextUnit::kWord : user::TextUnit::kLine;
    return WriteSpan(c, reply, offset, unit);
}

// The older call: boundary 0 is a character, 1 and 2 a word's start or end.
bool GetTextAtOffset(CallContext& c, MessageWriter& reply) {
    dbus_int32_t offset = 0;
    dbus_uint32_t boundary = 0;
    if (!OffsetAndUnit(c, offset, boundary)) return false;
    // Boundaries from 3 upwards all read a line.
    const user::TextUnit unit = boundary == 0 ? user::TextUnit::kCharacter : boundary <= 2 ? user::TextUnit::kWord : user::TextUnit::kLine;
    return WriteSpan(c, reply, offset, unit);
}

bool GetCharacterAtOffset(CallContext& c, MessageWriter& reply) {
    dbus_int32_t offset = 0;
    if (!IntArg(c, offset)) return false;
    const std::string character = user::CharacterSlice(TextOf(c), offset, offset + 1);
    int32_t code = 0;
    // Where the slice is empty, as with an empty text, the code stays 0.
    if (!character.empty()) {
        const auto lead = static_cast<unsigned char>(character[0]);
        // The lead byte tells how many bytes follow, and the shifted mask strips its length bits.
        // For the euro sign, E2 82 AC, extra is 2 and the mask 0x0F: the code starts as 2, becomes
        // 130 with 82 and 8364 (U+20AC) with AC. The size check in the loop keeps a cut-off
        // sequence from being read past its end.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 1; i <= extra && static_cast<size_t>(i) < character.size(); ++i) code = (code << 6) | (character[i] & 0x3F);
    }
    reply.Int(code);
    return true;
}

bool GetNothingSelected(CallContext& c, MessageWriter& reply) {
    reply.Int(0);
    return true;
}

bool GetCharacterExtents(CallContext& c, MessageWriter& reply) {
    // Every character is given the rectangle of the whole control; the offset in the call is not
    // read.
    WriteRect(reply, c.info.extents);
    return true;
}

bool GetAttributeRun(CallContext& c, MessageWriter& reply) {
    dbus_int32_t offset = 0;
    dbus_bool_t include_defaults = FALSE;
    // Both arguments must be present, but their values do not matter: the whole text is one run
    // without attributes, from 0 to its character count.
    if (!dbus::Lib().dbus_message_get_args(c.call, nullptr, DBUS_TYPE_INT32, &offset, DBUS_TYPE_BOOLEAN, &include_defaults, DBUS_TYPE_INVALID)) {
        return false;
    }
    { MessageWriter attributes = reply.Array("{ss}"); }
    reply.Int(0);
    reply.Int(user::CharacterCount(TextOf(c)));
    return true;
}

bool GetNoAttributes(CallContext& c, MessageWriter& reply) {
    MessageWriter attributes = reply.Array("{ss}");
    return true;
}

bool RefuseCaretMove(CallContext& c, MessageWriter& reply) {
    // The caret cannot be moved from outside, and the caller is told so with a false rather than
    // an error.
    reply.Bool(false);
    return true;
}

// --- Selection: the selected item of a list or combo box.

int SelectedIndex(const CallContext& c) {
    // Finds the first selected child by describing them in turn, and gives -1 when there is none.
    // GetSelectedChild uses the position found as the item's index, so the children have to come
    // in index order.
    const std::vector<AccessibleRef> items = user::AccessibleChildren(c.object);
    for (size_t i = 0; i < items.size(); ++i) {
        if (user::DescribeAccessible(items[i]).states.Has(user::AccessibleState::kSelected)) return static_cast<int>(i);
    }
    return -1;
}

bool GetSelectedChild(CallContext& c, MessageWriter& reply) {
    dbus_int32_t index = 0;
    if (!IntArg(c, index)) return false;
    const int selected = SelectedIndex(c);
    // At most one item counts as selected, so 0 is the only index that can be asked for, and only
    // while there is a selection.
    if (index != 0 || selected < 0) return false;
    reply.Object(c.Name(AccessibleRef{AccessibleRef::Kind::kListItem, c.object.window, selected}));
    return true;
}

bool SelectChild(CallContext& c, MessageWriter& reply) {
    dbus_int32_t index = 0;
    if (!IntArg(c, index)) return false;
    reply.Bool(user::SelectAccessible(AccessibleRef{AccessibleRef::Kind::kListItem, c.object.window, index}));
    return true;
}

bool IsChildSelected(CallContext& c, MessageWriter& reply) {
    dbus_int32_t index = 0;
    if (!IntArg(c, index)) return false;
    reply.Bool(index == SelectedIndex(c));
    return true;
}

// A handler is named by its interface and member together, and two members may share one. The
// handlers read and check their arguments before they write, so a false return leaves the reply
// untouched; a new one should keep to that.
constexpr Method kControlMethods[] = {
    {kComponent, "GetExtents", GetExtents},
    {kComponent, "GetPosition", GetPosition},
    {kComponent, "GetSize", GetSize},
    {kComponent, "Contains", Contains},
    {kComponent, "GetLayer", GetLayer},
    {kComponent, "GrabFocus", GrabFocus},
    {kAction, "GetName", GetActionName},
    {kAction, "GetLocalizedName", GetActionName},
    {kAction, "GetDescription", GetActionDescription},
    {kAction, "GetKeyBinding", GetKeyBinding},
    {kAction, "GetActions", GetActions},
    {kAction, "DoAction", DoAction},
    {kText, "GetText", GetText},
    {kText, "GetStringAtOffset", GetStringAtOffset},
    {kText, "GetTextAtOffset", GetTextAtOffset},
    {kText, "GetCharacterAtOffset", GetCharacterAtOffset},
    {kText, "GetNSelections", GetNothingSelected},
    {kText, "GetCharacterExtents", GetCharacterExtents},
    {kText, "GetAttributeRun", GetAttributeRun},
    {kText, "GetDefaultAttributes", GetNoAttributes},
    {kText, "GetDefaultAttributeSet", GetNoAttributes},
    {kText, "SetCaretOffset", RefuseCaretMove},
    {kSelection, "GetSelectedChild", GetSelectedChild},
    {kSelection, "SelectChild", SelectChild},
    {kSelection, "IsChildSelected", IsChildSelected},
};

// The member pointer lets one function serve the minimum, the maximum and the current value. An
// object without a value reads as 0 for all three.
double ValueOf(const CallContext& c, int user::AccessibleValue::*field) {
    return c.info.value ? static_cast<double>((*c.info.value).*field) : 0.0;
}

// The third field is the D-Bus type of the property and must match what its function writes: "i"
// goes with Int and "d" with Double.
constexpr Property kControlProperties[] = {
    {kAction, "NActions", "i",
     [](const CallContext& c, MessageWriter& v) { v.Int(static_cast<int32_t>(c.info.actions.size())); }},
    {kText, "CharacterCount", "i", [](const CallContext& c, MessageWriter& v) { v.Int(user::CharacterCount(TextOf(c))); }},
    {kText, "CaretOffset", "i", [](const CallContext& c, MessageWriter& v) { v.Int(c.info.text ? c.info.text->caret : 0); }},
    {kValue, "MinimumValue", "d", [](const CallContext& c, MessageWriter& v) { v.Double(ValueOf(c, &user::AccessibleValue::min)); }},
    {kValue, "MaximumValue", "d", [](const CallContext& c, MessageWriter& v) { v.Double(ValueOf(c, &user::AccessibleValue::max)); }},
    {kValue, "CurrentValue", "d",
     [](const CallContext& c, MessageWriter& v) { v.Double(ValueOf(c, &user::AccessibleValue::current)); }},
    {kValue, "MinimumIncrement", "d", [](const CallContext&, MessageWriter& v) { v.Double(1.0); }},
    {kSelection, "NSelectedChildren", "i", [](const CallContext& c, MessageWriter& v) { v.Int(SelectedIndex(c) >= 0 ? 1 : 0); }},
};

}  // namespace

// The spans point into constant tables that last for the whole run, so callers may keep them.
std::span<const Method> ControlMethods() { return kControlMethods; }
std::span<const Property> ControlProperties() { return kControlProperties; }

}  // namespace win16::atspi
