// Acting on the clock's dialogs as a user would, through the running
// program: open one from the system menu, click its controls, press keys,
// read what it shows.
#pragma once

#include <string>

#include "clock_harness.h"
#include "kernel/cp932.h"
#include "shell/winmain.h"
#include "app/program.h"

// Picks a system-menu item; the dialog it opens stays open (the call is
// inside the dialog's loop). The dialog is the active window.
inline HWND OpenFromMenu(ClockHarness& clock, UINT command) {
    clock.Call([=] { SendMessage(MainWindow, WM_SYSCOMMAND, command, 0); });
    return GetActiveWindow();
}

// A click; a dialog that it ends is gone once its loop has run.
inline void Click(ClockHarness& clock, HWND dlg, int id) {
    clock.Call([=] { SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dlg, id), BN_CLICKED)); });
    clock.RunUntilIdle();
}

// A text of the clock's, in the code page 932 it shows it in.
inline std::string Sjis(const char* utf8) { return *win16::cp932::FromUtf8(utf8); }

inline std::string Text(HWND dlg, int id) {
    char text[256] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

inline std::string Caption(HWND hwnd) {
    char text[128] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

inline void Type(ClockHarness& clock, HWND dlg, int id, const char* text) {
    clock.Call([=] { SetDlgItemText(dlg, id, text); });
}

inline bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) != 0; }
inline bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
inline bool HasFocus(HWND dlg, int id) { return GetFocus() == GetDlgItem(dlg, id); }

// A key pressed and let go on the focused control, through the message loop.
inline void Press(ClockHarness& clock, WPARAM key) {
    clock.Call([=] {
        HWND focus = GetFocus();
        PostMessage(focus, WM_KEYDOWN, key, 1);
        PostMessage(focus, WM_KEYUP, key, 0xC0000001);
    });
    clock.RunUntilIdle();
}

// A spin bar's arrow: the code as the bar sends it to its dialog.
inline void Spin(ClockHarness& clock, HWND dlg, int id, WPARAM code) {
    clock.Call([=] { SendMessage(dlg, WM_VSCROLL, code, MAKELPARAM(0, GetDlgItem(dlg, id))); });
}

