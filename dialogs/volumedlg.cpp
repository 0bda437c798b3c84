// The check box takes effect at once; the level only with OK. What either
// changes reaches the file with the other settings dialog's OK.
#include "dialogs/volumedlg.h"

#include "app/dialogs.h"
#include "app/settings.h"
#include "res/resource.h"
#include "sound/speech.h"

#define LOWEST_VOLUME  1
#define HIGHEST_VOLUME 10

static SHORT PendingVolume;

static void ShowPendingVolume(HWND hDlg) {
    char text[4];
    wsprintf(text, "%02d", PendingVolume);
    SetDlgItemText(hDlg, IDC_VOLUMETEXT, text);
}

static void OpenVolume(HWND hDlg) {
    CheckDlgButton(hDlg, IDC_SETVOLUME, Settings.SetVolume == 1);
    PendingVolume = Settings.WaveVolume;
    EnableWindow(GetDlgItem(hDlg, IDC_VOLUMEBAR), Settings.SetVolume == 1);
    ShowPendingVolume(hDlg);
    SetScrollRange(GetDlgItem(hDlg, IDC_VOLUMEBAR), SB_CTL, LOWEST_VOLUME, HIGHEST_VOLUME, FALSE);
    SetScrollPos(GetDlgItem(hDlg, IDC_VOLUMEBAR), SB_CTL, PendingVolume, TRUE);
    CenterDialog(hDlg);
}

static void ToggleSetVolume(HWND hDlg) {
    Settings.SetVolume = Settings.SetVolume == 1 ? 0 : 1;
    EnableWindow(GetDlgItem(hDlg, IDC_VOLUMEBAR), Settings.SetVolume == 1);
    CheckDlgButton(hDlg, IDC_SETVOLUME, Settings.SetVolume);
}

// Speaks at the pending level and leaves WaveVolume as it was. Disabling
// the button takes the keyboard focus from it, so it is given back.
static void TestVolume(HWND hDlg) {
    HWND button = GetDlgItem(hDlg, IDC_SOUNDTEST);
    BOOL hadFocus = GetFocus() == button;
    EnableWindow(button, FALSE);
    SHORT remembered = Settings.WaveVolume;
    Settings.WaveVolume = PendingVolume;
    AnnounceTimeNow();
    Settings.WaveVolume = remembered;
    EnableWindow(button, TRUE);
    if (hadFocus || GetFocus() == 0) SetFocus(button);
}

// The number follows the thumb only when it is released.
static void ScrollVolume(HWND hDlg, WPARAM code, LPARAM lParam) {
    if ((HWND)HIWORD(lParam) != GetDlgItem(hDlg, IDC_VOLUMEBAR)) return;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        if (PendingVolume > LOWEST_VOLUME) PendingVolume--;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        if (PendingVolume < HIGHEST_VOLUME) PendingVolume++;
        break;
    case SB_THUMBPOSITION:
        PendingVolume = (SHORT)LOWORD(lParam);
        break;
    default:
        return;
    }
    ShowPendingVolume(hDlg);
    SetScrollPos(GetDlgItem(hDlg, IDC_VOLUMEBAR), SB_CTL, PendingVolume, TRUE);
}

static BOOL VolumeCommand(HWND hDlg, WPARAM id) {
    switch (id) {
    case IDC_SETVOLUME:
        ToggleSetVolume(hDlg);
        return TRUE;
    case IDC_SOUNDTEST:
        TestVolume(hDlg);
        return TRUE;
    case IDC_CONFIRM:
        Settings.WaveVolume = PendingVolume;
        EndDialog(hDlg, 1);
        return TRUE;
    case IDC_CANCEL:
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

static HBRUSH VolumeColour(WPARAM wParam) {
    SetBkMode((HDC)wParam, TRANSPARENT);
    return VolumeBackgroundBrush;
}

BOOL CALLBACK DLGVOLSETPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenVolume(hDlg);
        return TRUE;
    case WM_CTLCOLOR:
        return (BOOL)VolumeColour(wParam);
    case WM_COMMAND:
        return VolumeCommand(hDlg, wParam);
    case WM_HSCROLL:
        ScrollVolume(hDlg, wParam, lParam);
        return TRUE;
    case WM_CLOSE:
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
