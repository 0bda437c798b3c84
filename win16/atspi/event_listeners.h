// Who listens for events: the registry knows every reader's listeners and
// tells of new and withdrawn ones. While nobody listens the tree is not
// looked at, so that a desktop whose accessibility bus always runs pays
// nothing for it until a reader comes.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "atspi/message.h"

namespace win16::atspi {

class EventListeners {
public:
    // `first_came` runs when a listener comes while there was none, before
    // anything the reader asks for next is done.
    EventListeners(BusConnection& bus, std::function<void()> first_came);
    ~EventListeners();
    EventListeners(const EventListeners&) = delete;
    EventListeners& operator=(const EventListeners&) = delete;

    bool Any() const { return !listeners_.empty(); }

private:
    void AskRegistry();
    static DBusHandlerResult Filter(DBusConnection* connection, DBusMessage* message, void* data);

    BusConnection& bus_;
    std::function<void()> first_came_;
    std::set<std::pair<std::string, std::string>> listeners_;  // the reader's bus name and the event
};

}  // namespace win16::atspi
