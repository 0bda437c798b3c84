// Every click changes the live settings, so the clock already chimes as
// chosen while the dialog is open; OK saves, Cancel reads the file back.
// The wall clock strikes on full and half hours only, so choosing it leaves
// just 30 minutes and one hour to pick from.
#include "dialogs/intervaldlg.h"

#include "app/dialogs.h"
#include "app/help.h"
#include "app/profile.h"
#include "app/program.h"
#include "app/sampleclock.h"
#include "app/settings.h"
#include "dialogs/filedlg.h"
#include "res/resource.h"
#include "sound/chime.h"
#include "sound/wave.h"

#define ENDING_CHOICES 3

static void EnableShortIntervals(HWND hDlg, BOOL enable) {
    for (int id = IDC_INTERVAL_1MIN; id <= IDC_INTERVAL_20MIN; id++) EnableWindow(GetDlgItem(hDlg, id), enable);
}

static void EnableFileChoice(HWND hDlg, BOOL enable) {
    EnableWindow(GetDlgItem(hDlg, IDC_BROWSEINTERVAL), enable);
    EnableWindow(GetDlgItem(hDlg, IDC_INTERVALWAVENAME), enable);
}

static void FillEndingList(HWND hDlg) {
    char text[16];
    for (int i = 0; i < ENDING_CHOICES; i++) {
        LoadString(hInst, IDS_ENDING_DESU + i, text, sizeof(text));
        SendDlgItemMessage(hDlg, IDC_ENDINGLIST, CB_INSERTSTRING, i, (LPARAM)(LPSTR)text);
    }
    SendDlgItemMessage(hDlg, IDC_ENDINGLIST, CB_SETCURSEL, Settings.NEndingOfWord, 0);
}

static void OpenInterval(HWND hDlg) {
    SendDlgItemMessage(hDlg, IDC_INTERVALWAVENAME, WM_SETFONT, (WPARAM)GetStockObject(SYSTEM_FIXED_FONT), FALSE);
    CheckRadioButton(hDlg, IDC_INTERVAL_NONE, IDC_INTERVAL_60MIN, Settings.IntervalTime);
    CheckDlgButton(hDlg, IDC_TALKAMPM, Settings.TalkAmPm == 1);
    CheckRadioButton(hDlg, IDC_SOUND_VOICE, IDC_SOUND_MISSING7, Settings.TimeSound);
    CheckDlgButton(hDlg, IDC_PRECHIME, Settings.PreChime == 1);
    ShowFileTitle(hDlg, IDC_INTERVALWAVENAME, Settings.NTimeWaveFile);
    EnableFileChoice(hDlg, Settings.TimeSound == IDC_SOUND_WAVEFILE);
    if (Settings.TimeSound == IDC_SOUND_WALLCLOCK) EnableShortIntervals(hDlg, FALSE);
    CheckDlgButton(hDlg, IDC_ZEROHTO12H, Settings.ZeroHto12H == 1);
    FillEndingList(hDlg);
    CenterDialog(hDlg);
}

static void ChooseInterval(HWND hDlg, SHORT interval) {
    Settings.IntervalTime = interval;
    CheckRadioButton(hDlg, IDC_INTERVAL_NONE, IDC_INTERVAL_60MIN, interval);
}

static void ChooseSound(HWND hDlg, SHORT sound) {
    EnableShortIntervals(hDlg, TRUE);
    Settings.TimeSound = sound;
    CheckRadioButton(hDlg, IDC_SOUND_VOICE, IDC_SOUND_MISSING7, sound);
    EnableFileChoice(hDlg, sound == IDC_SOUND_WAVEFILE);
}

static void ChooseWallClock(HWND hDlg) {
    EnableShortIntervals(hDlg, FALSE);
    if (Settings.IntervalTime != IDC_INTERVAL_30MIN && Settings.IntervalTime != IDC_INTERVAL_60MIN) {
        CheckDlgButton(hDlg, Settings.IntervalTime, 0);
        ChooseInterval(hDlg, IDC_INTERVAL_30MIN);
    }
    Settings.TimeSound = IDC_SOUND_WALLCLOCK;
    CheckRadioButton(hDlg, IDC_SOUND_VOICE, IDC_SOUND_MISSING7, IDC_SOUND_WALLCLOCK);
    EnableFileChoice(hDlg, FALSE);
}

static void ToggleFlag(HWND hDlg, int id, SHORT* flag) {
    *flag = *flag == 1 ? 0 : 1;
    CheckDlgButton(hDlg, id, *flag);
}

static void BrowseIntervalFile(HWND hDlg) {
    if (BrowseWaveFile(hDlg, Settings.NTimeWaveFile)) SetDlgItemText(hDlg, IDC_INTERVALWAVENAME, BrowseFileName);
}

static SHORT SelectedEnding(HWND hDlg) { return (SHORT)SendDlgItemMessage(hDlg, IDC_ENDINGLIST, CB_GETCURSEL, 0, 0); }

// Sounds exactly as the chime would at this minute.
static void TestIntervalSound(HWND hDlg) {
    Settings.NEndingOfWord = SelectedEnding(hDlg);
    if (Settings.TimeSound == IDC_SOUND_WAVEFILE) {
        if (Settings.NTimeWaveFile[0] == '\0') return;
        BeginVolumeOverride();
        sndPlaySound(Settings.NTimeWaveFile, SND_ASYNC | SND_NODEFAULT);
        EndVolumeOverride();
        return;
    }
    ClockSample now;
    SampleClock(&now);
    PlayIntervalSound(now.Hour, now.Minute);
}

static void ConfirmInterval(HWND hDlg) {
    sndPlaySound(NULL, 0);
    if (Settings.TimeSound == IDC_SOUND_WAVEFILE && Settings.NTimeWaveFile[0] == '\0') {
        char text[60];
        MessageBeep(0);
        LoadString(hInst, IDS_NOINTERVALFILE, text, sizeof(text));
        MessageBox(hDlg, text, ProductCaption, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(hDlg, IDC_BROWSEINTERVAL));
        return;
    }
    Settings.NEndingOfWord = SelectedEnding(hDlg);
    SendDlgItemMessage(hDlg, IDC_ENDINGLIST, CB_RESETCONTENT, 0, 0);
    SaveSettings(hDlg);
    QuitHelpIfOpen();
    EndDialog(hDlg, 0);
}

static void CloseInterval(HWND hDlg) {
    LoadSettings(hDlg);
    QuitHelpIfOpen();
    SendDlgItemMessage(hDlg, IDC_ENDINGLIST, CB_RESETCONTENT, 0, 0);
    EndDialog(hDlg, 0);
}

static BOOL IntervalCommand(HWND hDlg, WPARAM id) {
    switch (id) {
    case IDC_INTERVAL_NONE:
    case IDC_INTERVAL_1MIN:
    case IDC_INTERVAL_5MIN:
    case IDC_INTERVAL_10MIN:
    case IDC_INTERVAL_15MIN:
    case IDC_INTERVAL_20MIN:
    case IDC_INTERVAL_30MIN:
    case IDC_INTERVAL_60MIN:
        ChooseInterval(hDlg, (SHORT)id);
        return TRUE;
    case IDC_SOUND_VOICE:
    case IDC_SOUND_KINKON:
    case IDC_SOUND_WAVEFILE:
    case IDC_SOUND_MISSING4:
    case IDC_SOUND_PIPIPI:
    case IDC_SOUND_MISSING7:
        ChooseSound(hDlg, (SHORT)id);
        return TRUE;
    case IDC_SOUND_WALLCLOCK:
        ChooseWallClock(hDlg);
        return TRUE;
    case IDC_PRECHIME:
        ToggleFlag(hDlg, IDC_PRECHIME, &Settings.PreChime);
        return TRUE;
    case IDC_TALKAMPM:
        ToggleFlag(hDlg, IDC_TALKAMPM, &Settings.TalkAmPm);
        return TRUE;
    case IDC_ZEROHTO12H:
        ToggleFlag(hDlg, IDC_ZEROHTO12H, &Settings.ZeroHto12H);
        return TRUE;
    case IDC_BROWSEINTERVAL:
        BrowseIntervalFile(hDlg);
        return TRUE;
    case IDC_SOUNDTEST:
        TestIntervalSound(hDlg);
        return TRUE;
    case IDC_HELPBUTTON:
        ShowHelp(MainWindow, HELP_CONTEXT, 3000);
        return TRUE;
    case IDC_CONFIRM:
        ConfirmInterval(hDlg);
        return TRUE;
    case IDC_CANCEL:
        sndPlaySound(NULL, 0);
        CloseInterval(hDlg);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CALLBACK DLGINTERVALPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenInterval(hDlg);
        return TRUE;
    case WM_CTLCOLOR:
        return (BOOL)SettingsDialogColour(wParam, lParam);
    case WM_COMMAND:
        return IntervalCommand(hDlg, wParam);
    case WM_CLOSE:
        CloseInterval(hDlg);
        return TRUE;
    default:
        return FALSE;
    }
}
