// The program on the desktop's accessibility bus: found through the session
// bus (org.a11y.Bus), embedded in the registry's desktop as an application,
// its objects served from USER's accessible tree and its changes told as
// events. Where no accessibility bus runs nothing is started, nothing is
// watched and the loop waits as before.
#pragma once

#include <memory>

#include "atspi/message.h"
#include "atspi/change_reporter.h"
#include "atspi/event_listeners.h"
#include "atspi/interfaces.h"
#include "user/event_loop.h"

namespace win16::atspi {

class AccessibilityBridge final : public user::WaitObserver {
public:
    // None when there is no accessibility bus, or NO_AT_BRIDGE is set.
    static std::unique_ptr<AccessibilityBridge> Start();
    ~AccessibilityBridge() override;
    AccessibilityBridge(const AccessibilityBridge&) = delete;
    AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;

    void BeforeWait() override;

private:
    explicit AccessibilityBridge(std::unique_ptr<BusConnection> bus);
    bool Embed();
    static DBusHandlerResult AnswerCache(DBusConnection* connection, DBusMessage* message, void* data);
    static DBusHandlerResult HandleCall(DBusConnection* connection, DBusMessage* message, void* data);

    std::unique_ptr<BusConnection> bus_;
    BusIdentity identity_;
    ChangeReporter reporter_;
    std::unique_ptr<EventListeners> listeners_;
};

// The accessibility bus's address: AT_SPI_BUS_ADDRESS, or what the session
// bus's org.a11y.Bus says; none without either.
std::optional<std::string> AccessibilityBusAddress();

}  // namespace win16::atspi
