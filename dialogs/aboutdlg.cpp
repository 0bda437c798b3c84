// Opened from the menu it stays until 了解; opened at start-up
// (AboutCountdown 2) it closes itself on the second tick of its timer.
#include "dialogs/aboutdlg.h"

#include "alarm/notice.h"
#include "app/dialogs.h"
#include "clock/face.h"
#include "res/resource.h"

#define GREY_PANEL_CONTROLS 4

SHORT AboutCountdown;

static SHORT AboutFacePhase = 1;   // lives for the whole run, not per opening
static HWND GreyPanelControls[GREY_PANEL_CONTROLS];

static void OpenAbout(HWND hDlg) {
    HFONT systemFont = (HFONT)GetStockObject(SYSTEM_FONT);
    SendDlgItemMessage(hDlg, IDC_CONFIRM, WM_SETFONT, (WPARAM)systemFont, FALSE);
    SendDlgItemMessage(hDlg, IDC_ABOUTTITLE, WM_SETFONT, (WPARAM)systemFont, FALSE);
    GreyPanelControls[0] = GetDlgItem(hDlg, IDC_ABOUTPANEL);
    GreyPanelControls[1] = GetDlgItem(hDlg, IDC_ABOUTTITLE);
    GreyPanelControls[2] = GetDlgItem(hDlg, IDC_ABOUTVERSION);
    GreyPanelControls[3] = GetDlgItem(hDlg, IDC_FACEICON);
    CenterDialog(hDlg);
    SetTimer(hDlg, AboutTimerId, 1000, NULL);
}

// While a notice is open the box stays where it is, so as not to cover it.
static void AboutTick(HWND hDlg) {
    if (!AlarmNoticeWindow) SetWindowPos(hDlg, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DrawBlinkingFace(hDlg, &AboutFacePhase);
    if (AboutCountdown == 0) return;
    if (--AboutCountdown > 0) return;
    KillTimer(hDlg, AboutTimerId);
    EndDialog(hDlg, 0);
}

static void CloseAbout(HWND hDlg) {
    EndDialog(hDlg, 0);
    KillTimer(hDlg, AboutTimerId);
    AboutCountdown = 0;
}

static HBRUSH AboutColour(WPARAM wParam, LPARAM lParam) {
    SetBkMode((HDC)wParam, TRANSPARENT);
    if (HIWORD(lParam) == CTLCOLOR_STATIC)
        for (int i = 0; i < GREY_PANEL_CONTROLS; i++)
            if (GreyPanelControls[i] == (HWND)LOWORD(lParam)) return (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    return DialogBackgroundBrush;
}

BOOL CALLBACK DLGABOUTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenAbout(hDlg);
        return TRUE;
    case WM_TIMER:
        AboutTick(hDlg);
        return TRUE;
    case WM_COMMAND:
        if (wParam != IDC_CONFIRM) return FALSE;
        CloseAbout(hDlg);
        return TRUE;
    case WM_CLOSE:
        CloseAbout(hDlg);
        return TRUE;
    case WM_CTLCOLOR:
        return (BOOL)AboutColour(wParam, lParam);
    default:
        return FALSE;
    }
}
