// A message bus of the test's own (dbus-daemon, started afresh, starting
// no service by itself), and a fake notification server on it that answers
// from a thread of its own, as a separate program would.
#pragma once

#include <dbus/dbus.h>
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dbus_test {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when dbus-daemon could not start (not installed).
    const std::string& Address() const { return address_; }
    const std::filesystem::path& Directory() const { return directory_; }
    void Stop();

private:
    std::filesystem::path directory_;
    std::string address_;
    pid_t daemon_ = -1;
};

// org.freedesktop.Notifications with the capabilities it is given; it
// remembers every call and answers Notify with ids from 41 on.
class FakeNotificationServer {
public:
    struct Call {
        std::string member;
        std::vector<std::string> strings;  // its string arguments, and those of its string array
        std::vector<uint32_t> numbers;     // its uint32 arguments
        int urgency = -1;                  // the urgency hint, if any
    };

    FakeNotificationServer(const std::string& address, std::vector<std::string> capabilities);
    ~FakeNotificationServer();
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    std::vector<Call> Calls();
    // Emits a signal of the interface, as servers do, to everyone.
    void EmitActionInvoked(uint32_t id, const char* key);
    void EmitClosed(uint32_t id);

private:
    void Serve();
    static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* self);
    DBusHandlerResult Answer(DBusMessage* message);

    DBusConnection* connection_;
    std::vector<std::string> capabilities_;
    std::mutex mutex_;  // guards calls_ and the connection's sends
    std::vector<Call> calls_;
    uint32_t next_id_ = 41;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace dbus_test
