#include "shell/sysmenu.h"

#include "alarm/notice.h"
#include "alarm/ring.h"
#include "alarm/snooze.h"
#include "app/dialogs.h"
#include "app/help.h"
#include "app/profile.h"
#include "app/program.h"
#include "app/settings.h"
#include "dialogs/aboutdlg.h"
#include "dialogs/alarmdlg.h"
#include "dialogs/configdlg.h"
#include "dialogs/intervaldlg.h"
#include "res/resource.h"
#include "sound/speech.h"

SHORT CommandBusy;

static void AppendMenuString(HMENU menu, UINT command, UINT stringId) {
    char text[40];
    LoadString(hInst, stringId, text, sizeof(text));
    AppendMenu(menu, MF_STRING, command, text);
}

void BuildSystemMenu(HWND hwnd) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    char text[40];

    AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    for (int i = 0; i < ALARM_COUNT; i++) AppendMenuString(menu, IDM_ALARM(i), IDS_MENU_ALARM1 + i);
    AppendMenuString(menu, IDM_HOLDALARMS, IDS_MENU_HOLDALARMS);
    AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    AppendMenuString(menu, IDM_INTERVAL, IDS_MENU_INTERVAL);
    AppendMenuString(menu, IDM_OPTIONS, IDS_MENU_OPTIONS);
    AppendMenuString(menu, IDM_ABOUT, IDS_MENU_ABOUT);
    DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    LoadString(hInst, IDS_MENU_SPEAKTIME, text, sizeof(text));
    InsertMenu(menu, 0, MF_BYPOSITION | MF_STRING, SC_RESTORE, text);
    AppendMenuString(menu, IDM_HELP, IDS_MENU_HELP);
    DrawMenuBar(hwnd);
}

void SetAlarmCheckMark(HWND hwnd, int index, SHORT enable) {
    UINT mark = enable == 1 ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(GetSystemMenu(hwnd, FALSE), IDM_ALARM(index), MF_BYCOMMAND | mark);
}

static void SpeakAndStayIcon(HWND hwnd) {
    AnnounceTimeNow();
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
}

// The hold reaches the file at once, like the alarm check's own keys: a
// settings dialog's Cancel reads the file back and must find it there.
static void ToggleHoldAlarms(HWND hwnd) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (Settings.EnableAllAlarm == 1) {
        CheckMenuItem(menu, IDM_HOLDALARMS, MF_BYCOMMAND | MF_CHECKED);
        Settings.EnableAllAlarm = 0;
    } else {
        CheckMenuItem(menu, IDM_HOLDALARMS, MF_BYCOMMAND | MF_UNCHECKED);
        Settings.EnableAllAlarm = 1;
    }
    WriteProfileNumber("EnableAllAlarm", Settings.EnableAllAlarm);
}

// An alarm ringing meanwhile does not change the alarm being set up.
static void RunAlarmDialog(HWND hwnd, UINT command) {
    CurrentAlarm = (SHORT)ALARM_OF_COMMAND(command);
    RunModalDialog(MainWindow, DLG_ALARM, DLGALARMPROC);
    SetAlarmCheckMark(hwnd, CurrentAlarm, Settings.Alarm[CurrentAlarm].AlarmEnable);
}

// The commands that open a dialog of the clock's.
static BOOL OpensDialog(UINT command) {
    switch (command) {
    case IDM_ABOUT:
    case IDM_INTERVAL:
    case IDM_OPTIONS:
    case IDM_ALARM1:
    case IDM_ALARM2:
    case IDM_ALARM3:
    case IDM_ALARM4:
    case IDM_ALARM5:
        return TRUE;
    default:
        return FALSE;
    }
}

// The clock's own items of its system menu, and the restore requests that
// speak the time instead.
static BOOL IsClockItem(UINT command) {
    switch (command) {
    case IDM_HELP:
    case IDM_HOLDALARMS:
    case SC_RESTORE:
    case SC_SIZE:
    case SC_MAXIMIZE:
        return TRUE;
    default:
        return OpensDialog(command);
    }
}

// A modal dialog disables the clock's window, as it disabled its menu; a
// command that would open a second dialog all the same (posted by another
// program, or faster than a person clicks) is not carried out: the dialog
// that runs comes forward instead. Every other command runs as usual.
static BOOL DialogRunsInstead(HWND hwnd, UINT command) {
    if (!OpensDialog(command) || IsWindowEnabled(hwnd)) return FALSE;
    BringWindowToTop(GetLastActivePopup(hwnd));
    return TRUE;
}

// WM_SYSCOMMAND: the clock's own items, and every request to restore the
// window, which speaks the time instead. The system's other items pass on.
LRESULT SystemCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT command = wParam & 0xFFF0;
    if (!IsClockItem(command)) return DefWindowProc(hwnd, message, wParam, lParam);
    if (DialogRunsInstead(hwnd, command)) return 0;
    CommandBusy = 1;
    switch (command) {
    case IDM_ABOUT:
        RunModalDialog(MainWindow, DLG_ABOUT, DLGABOUTPROC);
        break;
    case IDM_INTERVAL:
        RunModalDialog(MainWindow, DLG_INTERVAL, DLGINTERVALPROC);
        break;
    case IDM_OPTIONS:
        RunModalDialog(MainWindow, DLG_OPTIONS, DLGCONFIGPROC);
        break;
    case IDM_HELP:
        ShowHelp(MainWindow, HELP_INDEX, 0);
        break;
    case IDM_HOLDALARMS:
        ToggleHoldAlarms(hwnd);
        break;
    case IDM_ALARM1:
    case IDM_ALARM2:
    case IDM_ALARM3:
    case IDM_ALARM4:
    case IDM_ALARM5:
        RunAlarmDialog(hwnd, command);
        break;
    case SC_RESTORE:
    case SC_SIZE:
    case SC_MAXIMIZE:
        SpeakAndStayIcon(hwnd);
        break;
    }
    CommandBusy = 0;
    return 0;
}

// WM_COMMAND: what the clock's own parts and other programs ask for.
void WindowCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
    CommandBusy = 1;
    switch (command) {
    case IDM_ABOUT:
        if (!DialogRunsInstead(hwnd, IDM_ABOUT)) RunModalDialog(MainWindow, DLG_ABOUT, DLGABOUTPROC);
        break;
    case IDM_SPEAKTIME:
        AnnounceTimeNow();
        break;
    case IDM_RINGALARM:
        RingAlarm((SHORT)LOWORD(lParam));
        break;
    case IDM_STOPALARM:
        StopRingingAlarm();
        break;
    case IDM_SNOOZEALARM:
        StopRingingAlarm();
        SnoozeAlarm((SHORT)LOWORD(lParam));
        break;
    default:
        break;
    }
    CommandBusy = 0;
}
