// Every click changes the live settings at once; OK saves the record, Cancel
// and the close box read the whole file back.
#include "dialogs/configdlg.h"

#include "app/dialogs.h"
#include "app/help.h"
#include "app/profile.h"
#include "app/program.h"
#include "app/settings.h"
#include "clock/caption.h"
#include "clock/face.h"
#include "dialogs/volumedlg.h"
#include "res/resource.h"

// The plain check boxes and the flags they show.
typedef struct tagFLAGBOX {
    int    Id;
    SHORT* Flag;
} FLAGBOX;

static const FLAGBOX FlagBoxes[] = {
    {IDC_HOUR24, &Settings.Hour24},
    {IDC_BRINGICONTOTOP, &Settings.BringIconToTop},
    {IDC_COMMCHECK, &Settings.CommCheck},
    {IDC_RESTOREPOSITION, &Settings.RestorePosition},
    {IDC_HIDEICON, &Settings.HideIcon},
    {IDC_CHECKMIDI, &Settings.CheckMIDI},
};

#define FLAG_BOXES (sizeof(FlagBoxes) / sizeof(FlagBoxes[0]))

static void OpenConfig(HWND hDlg) {
    CenterDialog(hDlg);
    CheckRadioButton(hDlg, IDC_CAPTION_NONE, IDC_CAPTION_ICONPRODUCT, Settings.CaptionType);
    CheckDlgButton(hDlg, IDC_ANIMATEICON, Settings.AnimateIcon == 1);
    CheckDlgButton(hDlg, IDC_GARBAGECOLLECTION, Settings.GarbageCollection == 1);
    for (UINT i = 0; i < FLAG_BOXES; i++) CheckDlgButton(hDlg, FlagBoxes[i].Id, *FlagBoxes[i].Flag == 1);
}

static SHORT Flipped(SHORT flag) { return flag == 1 ? 0 : 1; }

static void RefreshCaption(void) {
    UpdateCaptionNow(MainWindow);
    InvalidateRect(MainWindow, NULL, FALSE);
}

static void ToggleAnimation(HWND hDlg) {
    if (Settings.AnimateIcon == 1) {
        Settings.AnimateIcon = 0;
        CheckDlgButton(hDlg, IDC_ANIMATEICON, 0);
        FaceFrame = 1;
        InvalidateRect(MainWindow, NULL, FALSE);
    } else {
        Settings.AnimateIcon = 1;
        CheckDlgButton(hDlg, IDC_ANIMATEICON, 1);
    }
}

// The icon is hidden only when the dialog closes.
static void ToggleHideIcon(HWND hDlg) {
    char question[80];
    if (Settings.HideIcon == 1) {
        Settings.HideIcon = 0;
        CheckDlgButton(hDlg, IDC_HIDEICON, 0);
        return;
    }
    CheckDlgButton(hDlg, IDC_HIDEICON, 1);
    LoadString(hInst, IDS_HIDEICONASK, question, sizeof(question));
    if (MessageBox(hDlg, question, ProductCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
        Settings.HideIcon = 1;
    else
        CheckDlgButton(hDlg, IDC_HIDEICON, 0);
}

static void ChooseCaption(HWND hDlg, SHORT type) {
    TitleShowsTime = type == IDC_CAPTION_TIME || type == IDC_CAPTION_TIMEPRODUCT;
    if (type == IDC_CAPTION_ICONONLY) SetWindowText(MainWindow, ProductCaption);
    RepaintIconBackground();
    Settings.CaptionType = type;
    CheckRadioButton(hDlg, IDC_CAPTION_NONE, IDC_CAPTION_ICONPRODUCT, type);
    RefreshCaption();
}

static void ToggleFlagBox(HWND hDlg, int id) {
    for (UINT i = 0; i < FLAG_BOXES; i++) {
        if (FlagBoxes[i].Id != id) continue;
        *FlagBoxes[i].Flag = Flipped(*FlagBoxes[i].Flag);
        CheckDlgButton(hDlg, id, *FlagBoxes[i].Flag);
    }
    if (id == IDC_HOUR24) RefreshCaption();
}

static void HideIconIfAsked(void) {
    if (Settings.HideIcon != 1) return;
    SetWindowText(MainWindow, ProductCaption);
    ShowWindow(MainWindow, SW_HIDE);
    if (IconTitleWindow) ShowWindow(IconTitleWindow, SW_HIDE);
}

static void ConfirmConfig(HWND hDlg) {
    SaveSettings(hDlg);
    QuitHelpIfOpen();
    HideIconIfAsked();
    EndDialog(hDlg, 0);
}

static void CancelConfig(HWND hDlg) {
    LoadSettings(hDlg);
    TitleShowsTime = !(Settings.CaptionType == IDC_CAPTION_NONE || Settings.CaptionType == IDC_CAPTION_ICONONLY ||
                       Settings.CaptionType == IDC_CAPTION_ICONPRODUCT);
    UpdateCaptionNow(MainWindow);
    QuitHelpIfOpen();
    HideIconIfAsked();
    EndDialog(hDlg, 0);
}

static BOOL ConfigCommand(HWND hDlg, WPARAM id) {
    switch (id) {
    case IDC_ANIMATEICON:
        ToggleAnimation(hDlg);
        return TRUE;
    case IDC_GARBAGECOLLECTION:
        Settings.GarbageCollection = Settings.GarbageCollection == 1 ? 0 : 1;
        CheckDlgButton(hDlg, IDC_GARBAGECOLLECTION, Settings.GarbageCollection);
        return TRUE;
    case IDC_HIDEICON:
        ToggleHideIcon(hDlg);
        return TRUE;
    case IDC_HOUR24:
    case IDC_BRINGICONTOTOP:
    case IDC_COMMCHECK:
    case IDC_RESTOREPOSITION:
    case IDC_CHECKMIDI:
        ToggleFlagBox(hDlg, (int)id);
        return TRUE;
    case IDC_CAPTION_NONE:
    case IDC_CAPTION_TIME:
    case IDC_CAPTION_TIMEPRODUCT:
    case IDC_CAPTION_ICONONLY:
    case IDC_CAPTION_ICONPRODUCT:
        ChooseCaption(hDlg, (SHORT)id);
        return TRUE;
    case IDC_HELPBUTTON:
        ShowHelp(MainWindow, HELP_CONTEXT, 5000);
        return TRUE;
    case IDC_VOLUMEBUTTON:
        RunModalDialog(hDlg, DLG_VOLUME, DLGVOLSETPROC);
        return TRUE;
    case IDC_CONFIRM:
        ConfirmConfig(hDlg);
        return TRUE;
    case IDC_CANCEL:
        CancelConfig(hDlg);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CALLBACK DLGCONFIGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenConfig(hDlg);
        return TRUE;
    case WM_CTLCOLOR:
        return (BOOL)SettingsDialogColour(wParam, lParam);
    case WM_COMMAND:
        return ConfigCommand(hDlg, wParam);
    case WM_CLOSE:
        CancelConfig(hDlg);
        return TRUE;
    default:
        return FALSE;
    }
}
