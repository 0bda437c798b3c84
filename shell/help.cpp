#include "shell/help.h"

#include "res/resource.h"
#include "shell/mainwnd.h"
#include "shell/winmain.h"

#define HELP_PATH_SIZE 80

// Beside the program file; without one, in the Windows directory.
static void FindHelpFile(LPSTR path) {
    char modulePath[HELP_PATH_SIZE];
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    HMODULE module = GetModuleHandle("nozos.exe");
    if (GetModuleFileName(module, modulePath, sizeof(modulePath)) > 0) {
        _splitpath(modulePath, drive, dir, fname, ext);
        _makepath(path, drive, dir, "nozo", ".hlp");
        return;
    }
    GetWindowsDirectory(path, HELP_PATH_SIZE - 1);
    if (lstrlen(path) != 3 || path[2] != '\\') lstrcat(path, "\\");
    lstrcat(path, "nozo.hlp");
}

void ShowHelp(HWND owner, WORD command, DWORD data) {
    char path[HELP_PATH_SIZE + 10];
    FindHelpFile(path);
    if (!WinHelp(owner, path, command, data)) {
        char text[60];
        LoadString(hInst, IDS_HELPOPENFAILED, text, sizeof(text));
        MessageBox(owner, text, ProductCaption, MB_OK);
        return;
    }
    HelpOpen = command == HELP_QUIT ? 0 : 1;
}
