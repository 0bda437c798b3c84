// The bus connection and the notification host, on a bus of the test's
// own: which bus is used at all, what goes out, and what comes back through
// USER's loop (and only through it).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "bus_fixture.h"
#include "dbus/bus_connection.h"
#include "dbus/notification_host.h"
#include "kernel/unique_fd.h"
#include "kernel/time_source.h"
#include "user/event_loop.h"

namespace {

using win16::dbus::BusConnection;
using win16::dbus::Message;

// Sets (or, with nullptr, unsets) an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// Runs the loop (on the real clock) until `done` or a few seconds passed.
bool LoopUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        win16::user::Events().Wait(win16::Time().MonotonicMs() + 50);
    }
    return true;
}

class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus_.Address().empty()) GTEST_SKIP() << "dbus-daemon did not start";
    }
    dbus_test::PrivateBus bus_;
};

TEST(SessionAddress, OnlyARunningBusIsTaken) {
    // A blank in the path is escaped in the address.
    const std::string runtime = ::testing::TempDir() + "/run time-" + std::to_string(getpid());
    std::filesystem::create_directories(runtime);
    const ScopedEnv dir("XDG_RUNTIME_DIR", runtime.c_str());
    {
        const ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", nullptr);
        EXPECT_EQ(BusConnection::SessionAddress(), "") << "no bus at all";
        EXPECT_EQ(BusConnection::OpenSession(), nullptr);
        std::ofstream(runtime + "/bus") << "not a socket";
        EXPECT_EQ(BusConnection::SessionAddress(), "") << "a file that is no socket";
        std::filesystem::remove(runtime + "/bus");
        win16::kernel::UniqueFd socket_fd(socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/bus", runtime.c_str());
        ASSERT_EQ(bind(socket_fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const std::string escaped = ::testing::TempDir() + "/run%20time-" + std::to_string(getpid());
        EXPECT_EQ(BusConnection::SessionAddress(), "unix:path=" + escaped + "/bus");
    }
    {
        const ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", "autolaunch:");
        EXPECT_EQ(BusConnection::SessionAddress(), "") << "a bus started for the asking is no running bus";
    }
    {
        const ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere/bus");
        EXPECT_EQ(BusConnection::SessionAddress(), "unix:path=/nowhere/bus");
        EXPECT_EQ(BusConnection::OpenSession(), nullptr) << "named, but nothing listens";
    }
    std::filesystem::remove_all(runtime);
}

TEST_F(BusTest, RepliesAndSignalsArriveThroughTheLoop) {
    std::unique_ptr<BusConnection> bus = BusConnection::OpenAddress(bus_.Address());
    std::unique_ptr<BusConnection> other = BusConnection::OpenAddress(bus_.Address());
    ASSERT_TRUE(bus && other);
    Message id = bus->Call(Message::MethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "GetId"), 2000);
    EXPECT_TRUE(id);

    bool replied = false;
    ASSERT_TRUE(bus->Send(Message::MethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "GetId"),
                          [&](DBusMessage* reply) {
                              replied = dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
                          }));
    EXPECT_FALSE(replied) << "a reply is handed out by the loop, not by the send";
    EXPECT_TRUE(LoopUntil([&] { return replied; }));

    int heard = 0;
    bus->WatchSignals(dbus_bus_get_unique_name(other->Raw()), "org.example.Test", [&](DBusMessage* signal) {
        heard += dbus_message_is_signal(signal, "org.example.Test", "Rang");
    });
    // The match rule reaches the bus before the signal is sent.
    bus->Call(Message::MethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"),
              2000);
    other->Send(Message(dbus_message_new_signal("/org/example", "org.example.Test", "Rang")));
    other->Send(Message(dbus_message_new_signal("/org/example", "org.example.Other", "Rang")));
    EXPECT_TRUE(LoopUntil([&] { return heard == 1; }));
}

TEST_F(BusTest, ABusThatGoesAwayLeavesTheLoopAndTheProgram) {
    std::unique_ptr<BusConnection> bus = BusConnection::OpenAddress(bus_.Address());
    ASSERT_TRUE(bus);
    bus_.Stop();
    EXPECT_TRUE(LoopUntil([&] { return !bus->Connected(); }));
    EXPECT_EQ(bus->Fd(), -1) << "the closed socket's number is still watched";
    EXPECT_FALSE(bus->Send(Message::MethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "GetId")));
}

// What the host reports.
struct Reports final : win16::user::NoteEvents {
    std::vector<std::pair<uint32_t, std::string>> answered;
    std::vector<uint32_t> closed;
    void Answered(uint32_t note, std::string_view button) override { answered.emplace_back(note, button); }
    void Closed(uint32_t note) override { closed.push_back(note); }
};

win16::user::NoteContent AlarmNote() {
    win16::user::NoteContent note;
    note.app_name = "App";
    note.icon = "app-icon";
    note.summary = "07:30";
    note.body = "tea <now> & then";
    note.urgency = 2;
    note.buttons = {{"0", "止める"}, {"1", "5分後"}};
    return note;
}

TEST_F(BusTest, ANoteGoesToTheServerAndItsButtonsAndCloseComeBack) {
    const ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str());
    dbus_test::FakeNotificationServer server(bus_.Address(), {"actions", "body", "body-markup"});
    Reports reports;
    std::unique_ptr<win16::user::NoteHost> host = win16::dbus::MakeNotificationHost(reports);
    ASSERT_TRUE(host->Show(7, AlarmNote()));
    ASSERT_TRUE(LoopUntil([&] { return server.Calls().size() == 2; }));
    const auto notify = server.Calls()[1];
    EXPECT_EQ(notify.member, "Notify");
    EXPECT_EQ(notify.strings, (std::vector<std::string>{"App", "app-icon", "07:30", "tea &lt;now&gt; &amp; then",
                                                        "0", "止める", "1", "5分後"}));
    EXPECT_EQ(notify.urgency, 2);

    // The server's id 41 is note 7 (the server answered before it
    // recorded the call, so its reply comes before its signals); an id the
    // host does not know is no concern of it.
    server.EmitActionInvoked(99, "1");
    server.EmitActionInvoked(41, "1");
    ASSERT_TRUE(LoopUntil([&] { return !reports.answered.empty(); }));
    EXPECT_EQ(reports.answered, (std::vector<std::pair<uint32_t, std::string>>{{7, "1"}}));

    host->Close(7);
    ASSERT_TRUE(LoopUntil([&] { return server.Calls().size() == 3; }));
    EXPECT_EQ(server.Calls()[2].member, "CloseNotification");
    EXPECT_EQ(server.Calls()[2].numbers, (std::vector<uint32_t>{41}));
}

TEST_F(BusTest, AServerWithoutMarkupGetsTheTextAsItIsAndOneThatClosesANoteSaysSo) {
    const ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str());
    dbus_test::FakeNotificationServer server(bus_.Address(), {"body"});
    Reports reports;
    std::unique_ptr<win16::user::NoteHost> host = win16::dbus::MakeNotificationHost(reports);
    ASSERT_TRUE(host->Show(3, AlarmNote()));
    ASSERT_TRUE(LoopUntil([&] { return server.Calls().size() == 2; }));
    // No buttons where the server shows none.
    EXPECT_EQ(server.Calls()[1].strings, (std::vector<std::string>{"App", "app-icon", "07:30", "tea <now> & then"}));
    server.EmitClosed(41);
    ASSERT_TRUE(LoopUntil([&] { return !reports.closed.empty(); }));
    EXPECT_EQ(reports.closed, (std::vector<uint32_t>{3}));
}

TEST_F(BusTest, WithoutAServerANoteIsRefusedAtOnce) {
    const ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str());
    Reports reports;
    std::unique_ptr<win16::user::NoteHost> host = win16::dbus::MakeNotificationHost(reports);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(host->Show(1, AlarmNote()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(NotificationHost, WithoutABusANoteIsRefused) {
    const ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", nullptr);
    const ScopedEnv dir("XDG_RUNTIME_DIR", nullptr);
    Reports reports;
    EXPECT_FALSE(win16::dbus::MakeNotificationHost(reports)->Show(1, AlarmNote()));
}

}  // namespace
