#include "clock/caption.h"

#include "app/program.h"
#include "app/sampleclock.h"
#include "app/settings.h"
#include "res/resource.h"

HWND IconTitleWindow;
SHORT TitleShowsTime;
static BOOL TitleSearchRunning;

#define ICON_TITLE_CLASS "#32772"

// The title for CaptionType 161 (the time) or 162 (the time and the
// product). Noon and the hours before it are shown with AM.
static void FormatTimeTitle(LPSTR title, SHORT hour, SHORT minute, BOOL withProduct) {
    if (Settings.Hour24 == 1)
        wsprintf(title, withProduct ? "%02d:%02d - %s" : "%02d:%02d", hour, minute, (LPCSTR)ProductCaption);
    else if (hour <= 12)
        wsprintf(title, withProduct ? "%02d:%02d AM - %s" : "%02d:%02d AM", hour, minute, (LPCSTR)ProductCaption);
    else
        wsprintf(title, withProduct ? "%02d:%02d PM - %s" : "%02d:%02d PM", hour - 12, minute,
                 (LPCSTR)ProductCaption);
}

void UpdateCaption(HWND hwnd, SHORT hour, SHORT minute) {
    char title[80];
    switch (Settings.CaptionType) {
    case IDC_CAPTION_TIME:
        FormatTimeTitle(title, hour, minute, FALSE);
        break;
    case IDC_CAPTION_TIMEPRODUCT:
        FormatTimeTitle(title, hour, minute, TRUE);
        break;
    case IDC_CAPTION_ICONONLY:
        UpdateTitleWindow(hwnd);
        return;
    default:
        lstrcpy(title, ProductCaption);
        break;
    }
    SetWindowText(hwnd, title);
    if (IconTitleWindow && !IsWindowVisible(IconTitleWindow)) ShowWindow(IconTitleWindow, SW_SHOWNOACTIVATE);
}

void UpdateCaptionNow(HWND hwnd) {
    ClockSample now;
    SampleClock(&now);
    UpdateCaption(hwnd, now.Hour, now.Minute);
}

// The system's icon title window is found once, by its class and by being
// the title of this window; with the time drawn into the icon it is hidden.
void UpdateTitleWindow(HWND hwnd) {
    if (Settings.CaptionType == IDC_CAPTION_ICONONLY && IconTitleWindow && IsWindowVisible(IconTitleWindow)) {
        ShowWindow(IconTitleWindow, SW_HIDE);
        return;
    }
    if (IconTitleWindow || TitleSearchRunning) return;

    TitleSearchRunning = TRUE;
    FARPROC visitTaskWindow = MakeProcInstance((FARPROC)ENUMCHILDFUNC, hInst);
    EnumTaskWindows(GetCurrentTask(), (WNDENUMPROC)visitTaskWindow, 0);
    FreeProcInstance(visitTaskWindow);
    TitleSearchRunning = FALSE;
}

// Despite its name it visits the task's top-level windows, not children:
// the icon title is a window of its own whose GetParent is the icon's.
BOOL CALLBACK ENUMCHILDFUNC(HWND hwnd, LPARAM lParam) {
    char className[10];
    GetClassName(hwnd, className, sizeof(className));
    if (lstrcmp(className, ICON_TITLE_CLASS) == 0 && GetParent(hwnd) == MainWindow) {
        IconTitleWindow = hwnd;
        return FALSE;
    }
    return TRUE;
}
