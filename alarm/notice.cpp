// A notice pulls itself to the front every second and blinks its face until
// OK or close; closing stops whatever sound plays and hands the device
// volume back.
#include "alarm/notice.h"

#include "alarm/desknote.h"
#include "alarm/ring.h"
#include "app/dialogs.h"
#include "app/program.h"
#include "app/settings.h"
#include "clock/face.h"
#include "res/resource.h"
#include "sound/wave.h"

typedef struct tagNOTICESTATE {
    UINT  TimerId;
    SHORT BlinkPhase;   // kept from one notice to the next
} NOTICESTATE;

static NOTICESTATE AlarmNotice = {0, 1};
static NOTICESTATE MessageNotice = {0, 1};

HWND    AlarmNoticeWindow;
FARPROC AlarmNoticeProc;
FARPROC MessageNoticeProc;

static void OpenNoticeWindow(HWND hDlg, NOTICESTATE* notice) {
    CenterDialog(hDlg);
    notice->TimerId = SetTimer(hDlg, NoticeTimerId, 1000, NULL);
}

static void BlinkNotice(HWND hDlg, NOTICESTATE* notice) {
    BringWindowToTop(hDlg);
    DrawBlinkingFace(hDlg, &notice->BlinkPhase);
}

// Whatever plays stops, the device volume goes back, and the desktop's
// notifications of the ringing go.
static void EndRinging(void) {
    sndPlaySound(NULL, 0);
    EndVolumeOverride();
    AlarmSoundLooping = 0;
    WithdrawAlarmNotes();
}

static void CloseNotice(HWND hDlg, NOTICESTATE* notice) {
    EndRinging();
    KillTimer(hDlg, notice->TimerId);
    DestroyWindow(hDlg);
    AlarmNoticeWindow = 0;
}

// Statics light grey, the ground and the button patterned.
static HBRUSH NoticeColour(WPARAM wParam, LPARAM lParam) {
    SetBkMode((HDC)wParam, TRANSPARENT);
    if (HIWORD(lParam) == CTLCOLOR_STATIC) return (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    return DialogBackgroundBrush;
}

static BOOL NoticeMessage(HWND hDlg, NOTICESTATE* notice, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenNoticeWindow(hDlg, notice);
        return TRUE;
    case WM_TIMER:
        BlinkNotice(hDlg, notice);
        return TRUE;
    case WM_CTLCOLOR:
        return (BOOL)NoticeColour(wParam, lParam);
    case WM_COMMAND:
        if (wParam != IDC_CONFIRM) return FALSE;
        CloseNotice(hDlg, notice);
        return TRUE;
    case WM_CLOSE:
        CloseNotice(hDlg, notice);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CALLBACK DLGALMPOPUPPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return NoticeMessage(hDlg, &AlarmNotice, message, wParam, lParam);
}

BOOL CALLBACK DLGMSGPOPUPPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetDlgItemText(hDlg, IDC_NOTICETEXT, Settings.Alarm[RingingAlarm].AlarmMsgString);
    return NoticeMessage(hDlg, &MessageNotice, message, wParam, lParam);
}

void StopRingingAlarm(void) {
    if (AlarmNoticeWindow)
        SendMessage(AlarmNoticeWindow, WM_COMMAND, IDC_CONFIRM, 0);
    else
        EndRinging();
}

HWND OpenAlarmNotice(SHORT popup) {
    if (popup == IDC_POPUP_WINDOW)
        return CreateDialog(hInst, MAKEINTRESOURCE(DLG_ALARMNOTICE), MainWindow, (DLGPROC)AlarmNoticeProc);
    return CreateDialog(hInst, MAKEINTRESOURCE(DLG_MESSAGENOTICE), MainWindow, (DLGPROC)MessageNoticeProc);
}
