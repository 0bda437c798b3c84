#include "app/dialogs.h"

#include "app/program.h"

HBRUSH DialogBackgroundBrush;
HBRUSH VolumeBackgroundBrush;

// Each modal dialog gets a callback instance of its procedure for just as
// long as it runs.
int RunModalDialog(HWND owner, int templateId, DLGPROC proc) {
    FARPROC instance = MakeProcInstance((FARPROC)proc, hInst);
    int result = DialogBox(hInst, MAKEINTRESOURCE(templateId), owner, (DLGPROC)instance);
    FreeProcInstance(instance);
    return result;
}

void CenterDialog(HWND hDlg) {
    RECT screen, dialog;
    GetWindowRect(GetDesktopWindow(), &screen);
    GetWindowRect(hDlg, &dialog);
    int width = dialog.right - dialog.left;
    int height = dialog.bottom - dialog.top;
    SetWindowPos(hDlg, HWND_TOP, screen.left + (screen.right - screen.left - width) / 2,
                 screen.top + (screen.bottom - screen.top - height) / 2, 0, 0, SWP_NOSIZE);
}

// Edits white, the dialog's own ground patterned, every other control light
// grey; text always on a transparent background.
HBRUSH SettingsDialogColour(WPARAM wParam, LPARAM lParam) {
    SetBkMode((HDC)wParam, TRANSPARENT);
    switch (HIWORD(lParam)) {
    case CTLCOLOR_EDIT:
        return (HBRUSH)GetStockObject(WHITE_BRUSH);
    case CTLCOLOR_DLG:
        return DialogBackgroundBrush;
    default:
        return (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    }
}
