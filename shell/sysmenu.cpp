#include "shell/sysmenu.h"

#include "res/resource.h"
#include "shell/winmain.h"

SHORT CommandBusy;
SHORT CurrentAlarm;

static void AppendMenuString(HMENU menu, UINT command, UINT stringId) {
    char text[40];
    LoadString(hInst, stringId, text, sizeof(text));
    AppendMenu(menu, MF_STRING, command, text);
}

void BuildSystemMenu(HWND hwnd) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    char text[40];

    AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    for (int i = 0; i < 5; i++) AppendMenuString(menu, IDM_ALARM1 + 16 * i, IDS_MENU_ALARM1 + i);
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

void SetAlarmCheckMark(HWND hwnd, UINT command, SHORT enable) {
    CheckMenuItem(GetSystemMenu(hwnd, FALSE), command, MF_BYCOMMAND | (enable == 1 ? MF_CHECKED : MF_UNCHECKED));
}
