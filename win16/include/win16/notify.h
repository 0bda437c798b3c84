// Desktop notifications, beyond what Windows 3.1 offered: a note that the
// desktop shows above every program's windows, whose buttons come back to
// a window of the program as WM_COMMAND, as menu items do. Where the
// desktop shows none (no session bus, no notification server) a note is
// refused, and nothing else changes.
#pragma once

#include "win16/types.h"

// How urgent a note is: a critical one stays until it is answered.
#define DNU_LOW 0
#define DNU_NORMAL 1
#define DNU_CRITICAL 2

#define DN_MAXBUTTONS 4

typedef struct tagDESKTOPNOTEBUTTON {
    UINT   wID;        // the command the button sends
    LPCSTR lpszText;
} DESKTOPNOTEBUTTON;

typedef struct tagDESKTOPNOTE {
    HWND   hwndOwner;  // gets WM_COMMAND: wParam a button's wID, lParam the note's lParam
    LPARAM lParam;
    LPCSTR lpszAppName;
    LPCSTR lpszIcon;   // a name in the desktop's icon theme, or a file's full path
    LPCSTR lpszSummary;
    LPCSTR lpszBody;   // plain text
    UINT   uUrgency;   // DNU_
    UINT   cButtons;   // up to DN_MAXBUTTONS
    DESKTOPNOTEBUTTON Buttons[DN_MAXBUTTONS];
} DESKTOPNOTE;

// Shows the note: its handle, or 0 where the desktop shows no notes.
HANDLE WINAPI ShowDesktopNote(const DESKTOPNOTE* lpNote);
// Withdraws a note this program showed; FALSE when it is gone already (the
// user closed it, a button answered it, or it never was).
BOOL WINAPI CloseDesktopNote(HANDLE hNote);
