// The alarm notices: DLG_ALARMNOTICE (a fixed text) and DLG_MESSAGENOTICE
// (the alarm's own message), modeless, one at a time.
#pragma once

#include <windows.h>

BOOL CALLBACK DLGALMPOPUPPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DLGMSGPOPUPPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// Callback instances of the two procedures, made with the main window.
extern FARPROC AlarmNoticeProc;
extern FARPROC MessageNoticeProc;

extern HWND AlarmNoticeWindow;   // the notice that is open, or 0

HWND OpenAlarmNotice(SHORT popup);
// What OK on the open notice does, also where none is open.
void StopRingingAlarm(void);
