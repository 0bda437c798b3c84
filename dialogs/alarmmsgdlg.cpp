// Edits AlarmMsgString of the alarm being set up and saves it at once, so
// that the message stays even if the alarm dialog is cancelled.
#include "dialogs/alarmmsgdlg.h"

#include "app/dialogs.h"
#include "app/profile.h"
#include "app/program.h"
#include "app/settings.h"
#include "dialogs/alarmdlg.h"
#include "res/resource.h"

// The field takes no more than the record keeps, so that OK drops nothing.
static void OpenAlarmMessage(HWND hDlg) {
    SendDlgItemMessage(hDlg, IDC_MESSAGEEDIT, EM_LIMITTEXT, ALARM_MESSAGE_SIZE - 1, 0);
    SetDlgItemText(hDlg, IDC_MESSAGEEDIT, Settings.Alarm[CurrentAlarm].AlarmMsgString);
    SetFocus(GetDlgItem(hDlg, IDC_MESSAGEEDIT));
}

static void ConfirmAlarmMessage(HWND hDlg) {
    char text[ALARM_MESSAGE_SIZE];
    char prompt[100];
    GetDlgItemText(hDlg, IDC_MESSAGEEDIT, text, sizeof(text));
    if (text[0] == '\0') {
        MessageBeep(0);
        LoadString(hInst, IDS_EMPTYALARMMESSAGE, prompt, sizeof(prompt));
        MessageBox(hDlg, prompt, ProductCaption, MB_OK | MB_ICONEXCLAMATION);
        OpenAlarmMessage(hDlg);
        return;
    }
    lstrcpy(Settings.Alarm[CurrentAlarm].AlarmMsgString, text);
    SaveSettings(hDlg);
    EndDialog(hDlg, 1);
}

BOOL CALLBACK DLGALARMMSGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenAlarmMessage(hDlg);
        return FALSE;
    case WM_CTLCOLOR:
        return (BOOL)SettingsDialogColour(wParam, lParam);
    case WM_COMMAND:
        switch (wParam) {
        case IDC_CONFIRM:
            ConfirmAlarmMessage(hDlg);
            return TRUE;
        case IDC_CANCEL:
            EndDialog(hDlg, 0);
            return TRUE;
        case IDC_MESSAGEEDIT:
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
