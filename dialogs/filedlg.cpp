// The browser lists the working directory and moves it while the user
// navigates; OK and Cancel put it back as it was when the browser opened.
#include "dialogs/filedlg.h"

#include "app/dialogs.h"
#include "app/program.h"
#include "app/settings.h"
#include "res/resource.h"
#include "sound/wave.h"

#define BROWSER_TEXT_SIZE 80
#define BROWSER_TYPED_MAX 78

static char BrowserPattern[BROWSER_TEXT_SIZE + 8];  // a start directory of 79 bytes and its pattern
static char DefaultExtension[5];
static WORD ListingAttributes;
static char NameBuffer[BROWSER_TEXT_SIZE];
static char ResultDirectory[BROWSER_TEXT_SIZE];
static char SavedDirectory[FULL_PATH_SIZE];  // however deep the clock was started

char BrowseDirectory[BROWSE_DIRECTORY_SIZE];
char BrowseExtension[8];
char BrowseFileName[80];

// The last character as a whole character of the code page: the second byte
// of a double-byte character is never taken for a backslash or a colon.
static char LastCharacter(LPCSTR text) {
    int length = lstrlen(text);
    if (length == 0) return '\0';
    LPCSTR last = AnsiPrev(text, text + length);
    return last + 1 == text + length ? *last : '\0';
}

static BOOL HasWildcard(LPCSTR text) {
    for (LPCSTR p = text; *p; p = AnsiNext(p))
        if (*p == '*' || *p == '?') return TRUE;
    return FALSE;
}

static BOOL ListDirectory(HWND hDlg, LPSTR text) {
    return DlgDirList(hDlg, text, IDC_FILELIST, IDC_FILEPATH, ListingAttributes);
}

static void OpenBrowser(HWND hDlg) {
    if (_getcwd(SavedDirectory, sizeof(SavedDirectory)) == NULL) SavedDirectory[0] = '\0';
    SendDlgItemMessage(hDlg, IDC_FILENAME, EM_LIMITTEXT, BROWSER_TEXT_SIZE, 0);
    ListDirectory(hDlg, BrowserPattern);
    SetDlgItemText(hDlg, IDC_FILENAME, BrowserPattern);
    CenterDialog(hDlg);
    SetFocus(GetDlgItem(hDlg, IDC_FILENAME));
}

static void AppendPattern(LPSTR text) {
    if (lstrlen(text) + lstrlen(BrowserPattern) < BROWSER_TEXT_SIZE) lstrcat(text, BrowserPattern);
}

static void ListSelectionChanged(HWND hDlg) {
    if (DlgDirSelect(hDlg, NameBuffer, IDC_FILELIST)) AppendPattern(NameBuffer);
    SetDlgItemText(hDlg, IDC_FILENAME, NameBuffer);
}

static void FinishBrowsing(HWND hDlg, int result) {
    if (SavedDirectory[0] != '\0') _chdir(SavedDirectory);
    EndDialog(hDlg, result);
}

// An ordinary file of this name in the listed directory: its name as the
// file system spells it.
static BOOL FindOrdinaryFile(LPCSTR name, LPSTR found) {
    struct find_t entry;
    if (_dos_findfirst(name, _A_NORMAL | _A_RDONLY | _A_ARCH, &entry) != 0) return FALSE;
    lstrcpy(found, entry.name);
    return TRUE;
}

// A name typed with a directory of its own (..\CHIME, C:\SOUNDS\CHIME) was
// found there: that directory is the chosen file's.
static BOOL EnterTypedDirectory(LPCSTR typed) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], place[_MAX_DRIVE + _MAX_DIR];
    _splitpath(typed, drive, dir, NULL, NULL);
    if (drive[0] == '\0' && dir[0] == '\0') return TRUE;
    wsprintf(place, "%s%s", (LPSTR)drive, (LPSTR)dir);
    return _chdir(place) == 0;
}

// The working directory ending in a backslash, when it and `name` fit in a
// stored path.
static BOOL GetChosenDirectory(LPSTR dir, LPCSTR name) {
    if (_getcwd(dir, BROWSER_TEXT_SIZE - 1) == NULL) return FALSE;
    if (LastCharacter(dir) != '\\') lstrcat(dir, "\\");
    return lstrlen(dir) + lstrlen(name) < WAVE_PATH_SIZE;
}

static void RefuseLongPath(HWND hDlg) {
    char text[100];
    LoadString(hInst, IDS_BROWSEPATHTOOLONG, text, sizeof(text));
    MessageBox(hDlg, text, ProductCaption, MB_OK | MB_ICONEXCLAMATION);
}

// A choice that cannot be stored whole is refused here, before anything of
// it reaches the caller.
static void ChooseFile(HWND hDlg, LPCSTR typed, LPCSTR found) {
    char listed[FULL_PATH_SIZE], dir[BROWSER_TEXT_SIZE];
    if (_getcwd(listed, sizeof(listed)) == NULL || !EnterTypedDirectory(typed)) {
        MessageBeep(0);
        return;
    }
    if (!GetChosenDirectory(dir, found)) {
        _chdir(listed);
        RefuseLongPath(hDlg);
        return;
    }
    lstrcpy(ResultDirectory, dir);
    lstrcpy(NameBuffer, found);
    FinishBrowsing(hDlg, 1);
}

static void TakeTypedFileName(HWND hDlg, int typedLength) {
    char found[BROWSER_TEXT_SIZE];
    NameBuffer[typedLength] = '\0';
    if (FindOrdinaryFile(NameBuffer, found)) {
        ChooseFile(hDlg, NameBuffer, found);
        return;
    }
    if (typedLength + lstrlen(DefaultExtension) < BROWSER_TEXT_SIZE) lstrcat(NameBuffer, DefaultExtension);
    if (FindOrdinaryFile(NameBuffer, found)) {
        ChooseFile(hDlg, NameBuffer, found);
        return;
    }
    MessageBeep(0);
}

// The listing step leaves only the pattern in the text it was given.
static void ListTypedPattern(HWND hDlg) {
    lstrcpy(BrowserPattern, NameBuffer);
    SetDlgItemText(hDlg, IDC_FILENAME, BrowserPattern);
}

static void ConfirmName(HWND hDlg) {
    sndPlaySound(NULL, 0);
    GetDlgItemText(hDlg, IDC_FILENAME, NameBuffer, BROWSER_TYPED_MAX + 1);
    int typedLength = lstrlen(NameBuffer);
    char last = LastCharacter(NameBuffer);
    if (last == '\\' || last == ':') AppendPattern(NameBuffer);
    if (HasWildcard(NameBuffer)) {
        if (ListDirectory(hDlg, NameBuffer))
            ListTypedPattern(hDlg);
        else
            MessageBeep(0);
        return;
    }
    if (ListDirectory(hDlg, NameBuffer)) {
        ListTypedPattern(hDlg);
        return;
    }
    TakeTypedFileName(hDlg, typedLength);
}

static void ListDoubleClicked(HWND hDlg) {
    if (DlgDirSelect(hDlg, NameBuffer, IDC_FILELIST)) {
        AppendPattern(NameBuffer);
        ListDirectory(hDlg, NameBuffer);
        SetDlgItemText(hDlg, IDC_FILENAME, BrowserPattern);
        return;
    }
    SetDlgItemText(hDlg, IDC_FILENAME, NameBuffer);
    ConfirmName(hDlg);
}

static void TestTypedFile(HWND hDlg) {
    sndPlaySound(NULL, 0);
    GetDlgItemText(hDlg, IDC_FILENAME, NameBuffer, BROWSER_TYPED_MAX + 1);
    BeginVolumeOverride();
    sndPlaySound(NameBuffer, SND_ASYNC | SND_NODEFAULT);
    EndVolumeOverride();
}

static BOOL BrowserCommand(HWND hDlg, WPARAM id, LPARAM lParam) {
    switch (id) {
    case IDC_FILELIST:
        if (HIWORD(lParam) == LBN_SELCHANGE) ListSelectionChanged(hDlg);
        if (HIWORD(lParam) == LBN_DBLCLK) ListDoubleClicked(hDlg);
        return TRUE;
    case IDC_FILENAME:
        if (HIWORD(lParam) == EN_CHANGE)
            EnableWindow(GetDlgItem(hDlg, IDC_CONFIRM), GetWindowTextLength((HWND)LOWORD(lParam)) > 0);
        return TRUE;
    case IDC_CONFIRM:
        ConfirmName(hDlg);
        return TRUE;
    case IDC_SOUNDTEST:
        TestTypedFile(hDlg);
        return TRUE;
    case IDC_CANCEL:
        sndPlaySound(NULL, 0);
        FinishBrowsing(hDlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Edits white, the ground and the texts patterned, the rest light grey.
static HBRUSH BrowserColour(WPARAM wParam, LPARAM lParam) {
    SetBkMode((HDC)wParam, TRANSPARENT);
    switch (HIWORD(lParam)) {
    case CTLCOLOR_EDIT:
        return (HBRUSH)GetStockObject(WHITE_BRUSH);
    case CTLCOLOR_DLG:
    case CTLCOLOR_STATIC:
        return DialogBackgroundBrush;
    default:
        return (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    }
}

BOOL CALLBACK DLGFILESELECTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenBrowser(hDlg);
        return TRUE;
    case WM_CTLCOLOR:
        return (BOOL)BrowserColour(wParam, lParam);
    case WM_COMMAND:
        return BrowserCommand(hDlg, wParam, lParam);
    default:
        return FALSE;
    }
}

static BOOL BrowseForFile(HINSTANCE instance, HWND owner, LPCSTR startPattern, LPCSTR defaultExtension, WORD attributes,
                          LPSTR directory, LPSTR name) {
    lstrcpyn(BrowserPattern, startPattern, sizeof(BrowserPattern));
    lstrcpyn(DefaultExtension, defaultExtension, sizeof(DefaultExtension));
    ListingAttributes = attributes;
    FARPROC proc = MakeProcInstance((FARPROC)DLGFILESELECTPROC, instance);
    int result = DialogBox(instance, MAKEINTRESOURCE(DLG_FILESELECT), owner, (DLGPROC)proc);
    FreeProcInstance(proc);
    lstrcpy(directory, ResultDirectory);
    lstrcpy(name, NameBuffer);
    return result == 1;
}

// The callers' way in: starts where the last choice was made and, on OK,
// joins the directory and the name into `path` (80 bytes), which the
// browser has made sure they fit.
// A dialog shows a chosen file by its name and extension only; the name
// stays in BrowseFileName for the browser's next opening.
void ShowFileTitle(HWND hDlg, int id, LPCSTR path) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(path, drive, dir, fname, ext);
    wsprintf(BrowseFileName, "%s%s", (LPSTR)fname, (LPSTR)ext);
    SetDlgItemText(hDlg, id, BrowseFileName);
}

BOOL BrowseWaveFile(HWND owner, LPSTR path) {
    char pattern[BROWSE_DIRECTORY_SIZE + 8];
    wsprintf(pattern, "%s*%s", (LPSTR)BrowseDirectory, (LPSTR)".WAV");
    if (!BrowseForFile(hInst, owner, pattern, BrowseExtension, DDL_DRIVES | DDL_DIRECTORY, BrowseDirectory,
                       BrowseFileName))
        return FALSE;
    wsprintf(path, "%s%s", (LPSTR)BrowseDirectory, (LPSTR)BrowseFileName);
    return TRUE;
}
