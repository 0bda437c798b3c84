#include "app/help.h"

#include "app/program.h"
#include "res/resource.h"

SHORT HelpOpen;

void ShowHelp(HWND owner, WORD command, DWORD data) {
    char path[FULL_PATH_SIZE];
    if (!ProgramFilePath(path, sizeof(path), "nozo", ".hlp")) WindowsDirectoryFilePath(path, "nozo", ".hlp");
    if (!WinHelp(owner, path, command, data)) {
        char text[60];
        LoadString(hInst, IDS_HELPOPENFAILED, text, sizeof(text));
        MessageBox(owner, text, ProductCaption, MB_OK);
        return;
    }
    HelpOpen = command == HELP_QUIT ? 0 : 1;
}

// The dialogs that may have opened help close it again as they end.
void QuitHelpIfOpen(void) {
    if (HelpOpen == 1) ShowHelp(MainWindow, HELP_QUIT, 0);
}
