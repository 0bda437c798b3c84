// A fresh headless USER on a virtual clock for each test, and a window
// class whose procedure writes down every message it gets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "kernel/module.h"
#include "kernel/time_source.h"
#include "testing/scripted_presentation.h"
#include "win16/user.h"

namespace user_test {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the logging procedure saw, and what it should answer.
struct MessageLog {
    std::vector<Received> received;
    // A handler for a message replaces the default processing.
    std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;

    std::vector<UINT> Messages(HWND hwnd) const;
    // The messages of `hwnd` among `wanted`, in order.
    std::vector<UINT> Only(HWND hwnd, std::initializer_list<UINT> wanted) const;
    int Count(HWND hwnd, UINT message) const;
    const Received* Last(HWND hwnd, UINT message) const;
};

MessageLog& Log();
LRESULT LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

constexpr const char* kClass = "TestWindow";

class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND MakeTopLevel(const char* title = "Top", DWORD style = WS_OVERLAPPEDWINDOW);
    HWND MakeChild(HWND parent, int id);

    win16::testing::ScriptedPresentation& Headless() { return *headless_; }
    win16::VirtualTimeSource& Clock() { return clock_; }

private:
    win16::VirtualTimeSource clock_{0};
    win16::testing::ScriptedPresentation* headless_ = nullptr;
};

}  // namespace user_test
