#include "clock/caption.h"

#include "res/resource.h"
#include "settings/settings.h"
#include "shell/winmain.h"

HWND IconTitleWindow;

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
        return;
    default:
        lstrcpy(title, ProductCaption);
        break;
    }
    SetWindowText(hwnd, title);
    if (IconTitleWindow && !IsWindowVisible(IconTitleWindow)) ShowWindow(IconTitleWindow, SW_SHOWNOACTIVATE);
}
