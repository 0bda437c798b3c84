/*
 * Turns two successive snapshots of the accessible tree into AT-SPI signals. Look walks the tree
 * from its root into a map, compares each object found in both snapshots with its former self,
 * then deals with the active window and the focus, and keeps the new snapshot for the next time.
 * The first look, and the first one after Forget, fills that memory without sending anything.
 * Signals are built in Emit, which hands them to the bus connection.
 */
#include "atspi/change_reporter.h"

#include "atspi/message_writer.h"
#include "atspi/object_codes.h"
#include "user/accessibility/accessible_text.h"

namespace win16::atspi {
namespace {

using user::AccessibleRef;
using user::AccessibleState;

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* kWindowEvents = "org.a11y.atspi.Event.Window";
constexpr const char* kFocusEvents = "org.a11y.atspi.Event.Focus";

// The states a reader hears change; the focus and the active window are
// told apart, in their own order.
constexpr AccessibleState kTold[] = {
    AccessibleState::kChecked, AccessibleState::kIndeterminate, AccessibleState::kSelected,
    AccessibleState::kEnabled, AccessibleState::kExpanded,      AccessibleState::kPressed,
    AccessibleState::kShowing, AccessibleState::kVisible,       AccessibleState::kIconified,
};

// Splits UTF-8 into one string per character: a byte of the form 10xxxxxx continues the last
// entry, any other starts a new one. The bytes C3 A9 (é) thus make one entry. A stray continuation
// byte at the very start still opens an entry, since there is none to add it to.
std::vector<std::string> Characters(const std::string& utf8) {
    std::vector<std::string> characters;
    for (const char c : utf8) {
        if (characters.empty() || (static_cast<unsigned char>(c) & 0xC0) != 0x80) characters.emplace_back();
        characters.back() += c;
    }
    return characters;
}

}  // namespace

ChangeReporter::Key ChangeReporter::KeyOf(const AccessibleRef& object) {
    return Key{static_cast<int>(object.kind), object.window, object.index};
}

// Of a list's items only the selected one, and the one selected before, are
// looked at: what a reader hears of a list is its selection, and a folder of
// a thousand files would otherwise be read twice a second.
void ChangeReporter::Walk(const AccessibleRef& object, std::map<Key, std::pair<AccessibleRef, Seen>>& into) const {
    // The full list of children is kept even where the items themselves are skipped below, so
    // CompareChildren still sees items come and go.
    Seen seen{user::DescribeAccessible(object), user::AccessibleChildren(object)};
    const std::optional<int> selected = user::SelectedItem(object);
    for (const AccessibleRef& child : seen.children) {
        // An item once walked is walked again as long as its list has it, because being in seen_
        // is enough. That is how the loss of its selection gets noticed.
        const bool told = child.kind != AccessibleRef::Kind::kListItem || child.index == selected || seen_.contains(KeyOf(child));
        if (told) Walk(child, into);
    }
    into.emplace(KeyOf(object), std::make_pair(object, std::move(seen)));
}

void ChangeReporter::Look() {
    std::map<Key, std::pair<AccessibleRef, Seen>> now;
    Walk(AccessibleRef{}, now);
    const std::optional<AccessibleRef> focus = user::FocusedAccessible();
    if (looked_) {
        // An object without a former entry sends nothing of its own unless it is a newly selected
        // item; its arrival is told by its parent's list of children. Objects that are gone are
        // likewise told by the parent.
        for (const auto& [key, entry] : now) {
            const auto before = seen_.find(key);
            if (before != seen_.end()) {
                CompareChildren(entry.first, before->second.second, entry.second);
                Compare(entry.first, before->second.second, entry.second);
            } else if (NewlySelected(entry.first)) {
                // Not looked at before because it was not selected then.
                Seen unselected = entry.second;
                // The made-up former state differs in the selected flag alone, so Compare reports
                // the selection and no other change.
                unselected.info.states.Set(AccessibleState::kSelected, false);
                Compare(entry.first, unselected, entry.second);
            }
        }
    }
    // The window first, then the control in it, as a reader announces them.
    ReportActiveWindow(now, looked_);
    if (looked_) ReportFocus(focus);
    looked_ = true;
    // Replaced only after all comparisons: NewlySelected and the lookups above need the old
    // snapshot, as ReportFocus needs the old focus_.
    seen_ = std::move(now);
    focus_ = focus;
}

bool ChangeReporter::NewlySelected(const AccessibleRef& item) const {
    // The item's list must itself have been seen last time. A list that has just appeared
    // therefore reports no selection change for its item.
    return item.kind == AccessibleRef::Kind::kListItem && seen_.contains(KeyOf(AccessibleRef{AccessibleRef::Kind::kWindow, item.window, 0}));
}

void ChangeReporter::Forget() {
    if (!looked_) return;
    looked_ = false;
    seen_.clear();
    focus_.reset();
    active_.reset();
}

void ChangeReporter::Compare(const AccessibleRef& object, const Seen& before, const Seen& now) {
    const user::AccessibleInfo& was = before.info;
    const user::AccessibleInfo& is = now.info;
    for (const AccessibleState state : kTold) {
        if (was.states.Has(state) == is.states.Has(state)) continue;
        const int on = is.states.Has(state) ? 1 : 0;
        EmitObject(object, "StateChanged", StateEventName(state), on, 0);
        // AT-SPI has a state "sensitive" beside the enabled one; here both follow the same flag.
        if (state == AccessibleState::kEnabled) EmitObject(object, "StateChanged", "sensitive", on, 0);
        // A list or combo box whose item came to be selected has a new
        // selection, which readers hear from the list.
        if (state == AccessibleState::kSelected && on && object.kind == AccessibleRef::Kind::kListItem) {
            EmitObject(AccessibleRef{AccessibleRef::Kind::kWindow, object.window, 0}, "SelectionChanged", "", 0, 0);
        }
    }
    if (was.name != is.name) EmitObject(object, "PropertyChange", "accessible-name", 0, 0, EventData{is.name, {}, {}});
    if (was.description != is.description) {
        EmitObject(object, "PropertyChange", "accessible-description", 0, 0, EventData{is.description, {}, {}});
    }
    // A value that appears or changes is sent, one that disappears is not, as there would be no
    // number to carry. A change of the range alone also sends the current value.
    if (was.value != is.value && is.value) {
        EmitObject(object, "PropertyChange", "accessible-value", 0, 0, EventData{{}, {}, static_cast<double>(is.value->current)});
    }
    if (was.text && is.text && was.text->text != is.text->text) ReportTextChange(object, was.text->text, is.text->text);
    // The caret is told after the text, so that its offset counts in the new text. A text change
    // sends it even when the number stayed the same.
    if (was.text && is.text && (was.text->caret != is.text->caret || was.text->text != is.text->text)) {
        EmitObject(object, "TextCaretMoved", "", is.text->caret, 0);
    }
}

// What was typed or taken away, between the parts that stayed: a reader
// says only that.
void ChangeReporter::ReportTextChange(const AccessibleRef& object, const std::string& was, const std::string& is) {
    // Compared by whole characters, since the offsets in the events count characters and a cut
    // inside a UTF-8 sequence would give broken text. From "cat" to "cart" the head is 2 and the
    // tail 1, so nothing is removed and one character, "r", is inserted at 2.
    const std::vector<std::string> before = Characters(was), after = Characters(is);
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    // The tail may not reach into the head, or the counts below would wrap around. From "aa" to
    // "aaa" the head is 2, which leaves no room for a tail: one "a" is inserted at 2.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    const int start = static_cast<int>(head);
    const int removed = static_cast<int>(before.size() - head - tail);
    const int added = static_cast<int>(after.size() - head - tail);
    // A replacement is sent as a deletion and then an insertion at the same start, which fits the
    // text as it stands after the deletion.
    if (removed > 0) {
        EmitObject(object, "TextChanged", "delete", start, removed, EventData{user::CharacterSlice(was, start, start + removed), {}, {}});
    }
    if (added > 0) {
        EmitObject(object, "TextChanged", "insert", start, added, EventData{user::CharacterSlice(is, start, start + added), {}, {}});
    }
}

void ChangeReporter::CompareChildren(const AccessibleRef& object, const Seen& before, const Seen& now) {
    if (before.children == now.children) return;
    // Removals run from the end, so each index still holds in a list that has lost the later ones;
    // additions then run upwards with their final places. From A, B, C to A, D the events are
    // remove 2, remove 1, add 1. Children that merely change order send nothing.
    for (size_t i = before.children.size(); i-- > 0;) {
        const AccessibleRef& child = before.children[i];
        if (std::find(now.children.begin(), now.children.end(), child) == now.children.end()) {
            EmitObject(object, "ChildrenChanged", "remove", static_cast<int>(i), 0, EventData{{}, child, {}});
        }
    }
    for (size_t i = 0; i < now.children.size(); ++i) {
        const AccessibleRef& child = now.children[i];
        if (std::find(before.children.begin(), before.children.end(), child) == before.children.end()) {
            EmitObject(object, "ChildrenChanged", "add", static_cast<int>(i), 0, EventData{{}, child, {}});
        }
    }
}

void ChangeReporter::ReportActiveWindow(const std::map<Key, std::pair<AccessibleRef, Seen>>& now, bool tell) {
    std::optional<HWND> active;
    for (const auto& [key, entry] : now) {
        if (entry.first.kind == AccessibleRef::Kind::kWindow && entry.second.info.states.Has(AccessibleState::kActive)) {
            active = entry.first.window;
        }
    }
    // Making both equal here lets a first look return below without an event.
    if (!tell) active_ = active;
    if (active == active_) return;
    if (active_) {
        const AccessibleRef was{AccessibleRef::Kind::kWindow, *active_, 0};
        EmitObject(was, "StateChanged", "active", 0, 0);
        Emit(was, kWindowEvents, "Deactivate", "", 0, 0, EventData{std::string(), {}, {}});
    }
    if (active) {
        const AccessibleRef is{AccessibleRef::Kind::kWindow, *active, 0};
        EmitObject(is, "StateChanged", "active", 1, 0);
        Emit(is, kWindowEvents, "Activate", "", 0, 0, EventData{now.at(KeyOf(is)).second.info.name, {}, {}});
    }
    active_ = active;
}

void ChangeReporter::ReportFocus(const std::optional<AccessibleRef>& focus) {
    if (focus == focus_) return;
    // The object that had the focus may have gone since the last look, and then there is nothing
    // left to report a lost focus from.
    if (focus_ && user::AccessibleExists(*focus_)) EmitObject(*focus_, "StateChanged", "focused", 0, 0);
    if (focus) {
        EmitObject(*focus, "StateChanged", "focused", 1, 0);
        Emit(*focus, kFocusEvents, "Focus", "", 0, 0);
    }
}

void ChangeReporter::EmitObject(const AccessibleRef& object, const char* member, const std::string& detail, int detail1,
                                int detail2, const EventData& data) {
    Emit(object, kObjectEvents, member, detail, detail1, detail2, data);
}

void ChangeReporter::Emit(const AccessibleRef& object, const char* interface, const char* member, const std::string& detail,
                          int detail1, int detail2, const EventData& data) {
    Message signal(dbus::Lib().dbus_message_new_signal(PathOf(object).c_str(), interface, member));
    if (!signal) return;
    {
        // The writers live in a block of their own, so the containers they opened are closed
        // before the message is sent.
        MessageWriter writer(signal.get());
        writer.String(detail);
        writer.Int(detail1);
        writer.Int(detail2);
        // The event body has a fixed shape, siiva{sv}, so a variant is written in every case: the
        // first member of data that is set, or the integer 0 when none is.
        if (data.text) {
            MessageWriter v = writer.Variant("s");
            v.String(*data.text);
        } else if (data.object) {
            MessageWriter v = writer.Variant("(so)");
            v.Object(ObjectName{identity_.own, PathOf(*data.object)});
        } else if (data.number) {
            MessageWriter v = writer.Variant("d");
            v.Double(*data.number);
        } else {
            MessageWriter v = writer.Variant("i");
            v.Int(0);
        }
        // No properties are sent, but the empty array must be there to complete the signature.
        MessageWriter properties = writer.Array("{sv}");
    }
    bus_.Send(signal.get());
}

}  // namespace win16::atspi
