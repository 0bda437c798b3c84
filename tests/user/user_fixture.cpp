#include "user_fixture.h"

#include <algorithm>

#include "testing/headless_user.h"
#include "user/windows/user_system.h"

namespace user_test {

std::vector<UINT> MessageLog::Messages(HWND hwnd) const {
    std::vector<UINT> messages;
    for (const Received& r : received) {
        if (r.hwnd == hwnd) messages.push_back(r.message);
    }
    return messages;
}

std::vector<UINT> MessageLog::Only(HWND hwnd, std::initializer_list<UINT> wanted) const {
    std::vector<UINT> messages;
    for (const Received& r : received) {
        if (r.hwnd == hwnd && std::find(wanted.begin(), wanted.end(), r.message) != wanted.end()) messages.push_back(r.message);
    }
    return messages;
}

int MessageLog::Count(HWND hwnd, UINT message) const {
    return static_cast<int>(std::count_if(received.begin(), received.end(),
                                          [&](const Received& r) { return r.hwnd == hwnd && r.message == message; }));
}

const Received* MessageLog::Last(HWND hwnd, UINT message) const {
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
        if (it->hwnd == hwnd && it->message == message) return &*it;
    }
    return nullptr;
}

MessageLog& Log() {
    static MessageLog log;
    return log;
}

LRESULT LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().received.push_back(Received{hwnd, msg, wParam, lParam});
    const auto handler = Log().handlers.find(msg);
    if (handler != Log().handlers.end()) return handler->second(hwnd, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void UserTest::SetUp() {
    Log() = MessageLog{};
    win16::SetTimeSource(&clock_);
    headless_ = &win16::testing::StartHeadlessUser();
    headless_->SetPrintMessageBoxes(false);
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = win16::kAppInstance;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClass(&wc), 0);
}

void UserTest::TearDown() {
    win16::user::StopUser();
    win16::SetTimeSource(nullptr);
    Log() = MessageLog{};
}

HWND UserTest::MakeTopLevel(const char* title, DWORD style) {
    return CreateWindow(kClass, title, style, 100, 100, 200, 150, 0, 0, win16::kAppInstance, nullptr);
}

HWND UserTest::MakeChild(HWND parent, int id) {
    return CreateWindow(kClass, "child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, parent, static_cast<HMENU>(id),
                        win16::kAppInstance, nullptr);
}

}  // namespace user_test
