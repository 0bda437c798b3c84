// Tells the bus what changed in the accessible tree since the program last
// waited: it keeps what it saw of every object the last time and sends the
// differences as AT-SPI events (a new focus, a check box checked, a window
// come or gone, a text or value changed), the way a reader follows them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "atspi/message.h"
#include "atspi/interfaces.h"
#include "user/accessibility/accessible.h"

namespace win16::atspi {

class ChangeReporter {
public:
    ChangeReporter(BusConnection& bus, const BusIdentity& identity) : bus_(bus), identity_(identity) {}

    // Looks at the whole tree now; the first look only learns it.
    void Look();
    // Nobody listens: the next look learns the tree afresh.
    void Forget();

private:
    struct Seen {
        user::AccessibleInfo info;
        std::vector<user::AccessibleRef> children;
    };
    using Key = std::tuple<int, HWND, int>;
    static Key KeyOf(const user::AccessibleRef& object);

    // A list item of a list looked at before, that was not looked at itself.
    bool NewlySelected(const user::AccessibleRef& item) const;
    void Walk(const user::AccessibleRef& object, std::map<Key, std::pair<user::AccessibleRef, Seen>>& into) const;
    void Compare(const user::AccessibleRef& object, const Seen& before, const Seen& now);
    void ReportTextChange(const user::AccessibleRef& object, const std::string& was, const std::string& is);
    void CompareChildren(const user::AccessibleRef& object, const Seen& before, const Seen& now);
    void ReportFocus(const std::optional<user::AccessibleRef>& focus);
    // `tell`: false on a first look, which only learns which one it is.
    void ReportActiveWindow(const std::map<Key, std::pair<user::AccessibleRef, Seen>>& now, bool tell);

    // What an event carries beside its details: nothing, a text, an
    // object, or a number.
    struct EventData {
        std::optional<std::string> text;
        std::optional<user::AccessibleRef> object;
        std::optional<double> number;
    };
    void Emit(const user::AccessibleRef& object, const char* interface, const char* member, const std::string& detail,
              int detail1, int detail2, const EventData& data = {});
    void EmitObject(const user::AccessibleRef& object, const char* member, const std::string& detail, int detail1,
                    int detail2, const EventData& data = {});

    BusConnection& bus_;
    const BusIdentity& identity_;
    bool looked_ = false;
    std::map<Key, std::pair<user::AccessibleRef, Seen>> seen_;
    std::optional<user::AccessibleRef> focus_;
    std::optional<HWND> active_;
};

}  // namespace win16::atspi
