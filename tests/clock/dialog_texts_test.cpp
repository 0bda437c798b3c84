// Every text of every dialog template has room in its control: each static,
// button, check box and radio button is measured in the dialog's font
// against the part of the control that its text is drawn in. The scale
// setting only repeats pixels, so what fits here fits at every scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock_harness.h"
#include "res/resource.h"
#include "shell/winmain.h"
#include "app/program.h"

namespace {

BOOL CALLBACK TemplateOnly(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

constexpr int kCheckBoxSize = 13;  // the mark and the gap before the text
constexpr int kMarkGap = 4;

std::string ClassOf(HWND hwnd) {
    char name[32] = "";
    GetClassName(hwnd, name, sizeof name);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string TextOf(HWND hwnd) {
    char text[256] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// Room for the text, or {0, 0} for a control whose text this does not judge.
SIZE TextRoom(HWND control, const std::string& cls, DWORD style) {
    RECT client;
    GetClientRect(control, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    if (cls == "BUTTON") {
        switch (style & 0x0F) {
            case BS_PUSHBUTTON: return {w - 2 * 1 - 4, h};
            case BS_DEFPUSHBUTTON: return {w - 2 * 2 - 4, h};
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
            case BS_3STATE:
            case BS_AUTO3STATE: return {w - kCheckBoxSize - kMarkGap, h};
            default: return {0, 0};
        }
    }
    if (cls == "STATIC" && (style & 0x0F) <= SS_RIGHT) return {w, h};
    if (cls == "STATIC" && ((style & 0x0F) == SS_SIMPLE || (style & 0x0F) == SS_LEFTNOWORDWRAP)) return {w, h};
    return {0, 0};
}

// What does not fit, as "dialog id: text (needs WxH, has WxH)".
std::vector<std::string> ClippedTexts(int dialog) {
    std::vector<std::string> clipped;
    HWND dlg = CreateDialog(hInst, MAKEINTRESOURCE(dialog), MainWindow, (DLGPROC)TemplateOnly);
    if (dlg == 0) return {std::to_string(dialog) + ": not created"};
    for (HWND control = GetWindow(dlg, GW_CHILD); control != 0; control = GetWindow(control, GW_HWNDNEXT)) {
        const std::string cls = ClassOf(control);
        const std::string text = TextOf(control);
        const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
        const SIZE room = TextRoom(control, cls, style);
        if (text.empty() || room.cx <= 0) continue;
        HDC hdc = GetDC(control);
        HFONT font = (HFONT)SendMessage(control, WM_GETFONT, 0, 0);
        HGDIOBJ old = SelectObject(hdc, font != 0 ? font : GetStockObject(SYSTEM_FONT));
        const bool wraps = cls == "STATIC" && (style & 0x0F) <= SS_RIGHT;
        RECT needed{0, 0, wraps ? room.cx : 10000, 0};
        DrawText(hdc, text.c_str(), -1, &needed, DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
        SelectObject(hdc, old);
        ReleaseDC(control, hdc);
        const int width = needed.right - needed.left;
        const int height = needed.bottom - needed.top;
        if (width > room.cx || height > room.cy)
            clipped.push_back(std::to_string(dialog) + ": " + text + " (needs " + std::to_string(width) + "x" +
                              std::to_string(height) + ", has " + std::to_string(room.cx) + "x" +
                              std::to_string(room.cy) + ")");
    }
    DestroyWindow(dlg);
    return clipped;
}

TEST(DialogTexts, EveryControlTextOfEveryTemplateHasRoom) {
    ClockHarness clock;
    clock.Start("-N");
    std::vector<std::string> clipped;
    clock.Call([&] {
        for (int dialog : {DLG_ALARM, DLG_ABOUT, DLG_OPTIONS, DLG_INTERVAL, DLG_ALARMNOTICE, DLG_MESSAGENOTICE,
                           DLG_ALARMMESSAGE, DLG_VOLUME, DLG_FILESELECT}) {
            const std::vector<std::string> found = ClippedTexts(dialog);
            clipped.insert(clipped.end(), found.begin(), found.end());
        }
    });
    EXPECT_EQ(clipped, std::vector<std::string>{});
}

}  // namespace
