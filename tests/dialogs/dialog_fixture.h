// A fresh headless USER on a virtual clock for each test, the test dialogs
// of fixtures/dialogs.rc, and a dialog procedure that writes down what it
// is told.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_ids.h"
#include "kernel/time_source.h"
#include "testing/scripted_presentation.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace dialog_test {

struct Command {
    WORD id;
    HWND control;
    WORD code;
};

struct Scroll {
    UINT message;  // WM_HSCROLL or WM_VSCROLL
    WORD code;
    WORD pos;
    HWND bar;
};

// What the dialog procedure saw, and how it answers.
struct DialogLog {
    std::vector<Command> commands;
    std::vector<Scroll> scrolls;
    std::vector<std::pair<HWND, int>> colours;  // WM_CTLCOLOR: the control and its type
    std::vector<UINT> messages;
    LPARAM init_param = 0;
    HWND init_focus = 0;
    // WM_INITDIALOG's answer; the hook may set the focus itself.
    std::function<BOOL(HWND)> on_init = [](HWND) { return TRUE; };
    // WM_COMMAND's: handled (TRUE) unless the hook says otherwise.
    std::function<BOOL(HWND, WPARAM, LPARAM)> on_command;
    // WM_CTLCOLOR's brush (0: not handled).
    HBRUSH brush = 0;

    std::vector<WORD> CommandIds() const;
    int Count(WORD id, WORD code) const;
};

DialogLog& Log();
BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

std::string Cp932(const char* utf8);

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level window to own the dialogs.
    HWND Owner() const { return owner_; }
    // A modeless dialog from the fixtures, its messages then run through
    // IsDialogMessage by the helpers below.
    HWND Open(int id, LPARAM param = 0);
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    HWND Dialog() const { return dialog_; }

    // Retrieves and handles every message waiting, as a program's loop
    // with IsDialogMessage would.
    void Pump();
    // A key pressed and released on the focus (the dialog when nothing has it).
    void Key(WPARAM vk);
    void KeyWith(WPARAM modifier, WPARAM vk);
    // Characters typed on the focus, byte by byte (a double-byte character
    // comes as two WM_CHARs, lead byte first).
    void Type(const std::string& cp932);
    // A press and a release of the left button at a client point of `hwnd`.
    void Click(HWND hwnd, POINT p);
    void DoubleClick(HWND hwnd, POINT p);
    // The pixel (RGB) at a client point of a window, after painting what
    // is due.
    COLORREF Pixel(HWND hwnd, int x, int y);

    win16::testing::ScriptedPresentation& Headless() { return *headless_; }
    win16::VirtualTimeSource& Clock() { return clock_; }

private:
    void Mouse(HWND hwnd, UINT message, POINT p);

    win16::VirtualTimeSource clock_{0};
    win16::testing::ScriptedPresentation* headless_ = nullptr;
    HWND owner_ = 0;
    HWND dialog_ = 0;
};

}  // namespace dialog_test
