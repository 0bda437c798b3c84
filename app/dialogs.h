// What every dialog of the clock does alike: how it is run, where it opens,
// how its controls are coloured.
#pragma once

#include <windows.h>

// The pattern brushes of every dialog's background but the volume dialog's,
// and of the volume dialog's; made and freed with the main window.
extern HBRUSH DialogBackgroundBrush;
extern HBRUSH VolumeBackgroundBrush;

int RunModalDialog(HWND owner, int templateId, DLGPROC proc);
void CenterDialog(HWND hDlg);
HBRUSH SettingsDialogColour(WPARAM wParam, LPARAM lParam);
