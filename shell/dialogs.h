// What every dialog of the clock does alike: how it is run, where it opens,
// how its controls are coloured.
#pragma once

#include <windows.h>

int RunModalDialog(HWND owner, int templateId, DLGPROC proc);
void CenterDialog(HWND hDlg);
HBRUSH SettingsDialogColour(WPARAM wParam, LPARAM lParam);
