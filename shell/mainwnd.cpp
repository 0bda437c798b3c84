// NOZOWNDPROC: the clock's window, which lives minimized. It makes and frees
// what lives as long as the clock, loads and saves the settings, keeps the
// window from ever being opened and turns clicks on the icon into speech.
#include "shell/mainwnd.h"

#include "alarm/notice.h"
#include "alarm/snooze.h"
#include "app/dialogs.h"
#include "app/help.h"
#include "app/profile.h"
#include "app/program.h"
#include "app/settings.h"
#include "clock/caption.h"
#include "clock/face.h"
#include "dialogs/filedlg.h"
#include "res/resource.h"
#include "shell/clocktick.h"
#include "shell/sysmenu.h"
#include "shell/winmain.h"
#include "sound/speech.h"

static HBITMAP DialogBackgroundBitmap;
static HBITMAP VolumeBackgroundBitmap;

// Cuts a directory path ending in a backslash back to the deepest directory
// of it that fits `limit` bytes.
static void CutToDirectoryThatFits(LPSTR dir, int limit) {
    LPSTR end = dir;
    for (LPSTR p = dir; *p != '\0' && p - dir < limit; p = AnsiNext(p))
        if (*p == '\\') end = p + 1;
    if (lstrlen(dir) > limit) *end = '\0';
}

// The working directory with exactly one backslash at its end (the root of
// a drive already has one); one too deep for the buffer gives the deepest
// directory above it that fits, one that cannot be read the user's home.
static void SetBrowseDirectory(void) {
    char dir[FULL_PATH_SIZE];
    if (_getcwd(dir, sizeof(dir) - 1) == NULL) lstrcpy(dir, "C:\\");
    int length = lstrlen(dir);
    if (length == 0 || *AnsiPrev(dir, dir + length) != '\\') lstrcat(dir, "\\");
    CutToDirectoryThatFits(dir, BROWSE_DIRECTORY_SIZE - 1);
    lstrcpy(BrowseDirectory, dir);
}

// The time font is 7 pixels wide: five 8-pixel characters would be 40
// pixels and run off both sides of the 36-pixel icon.
static void CreateDrawingObjects(void) {
    TimeFont = CreateFont(-10, 7, 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_SWISS, "Helv");
    DialogBackgroundBitmap = LoadBitmap(hInst, "BMP_BKGND");
    DialogBackgroundBrush = CreatePatternBrush(DialogBackgroundBitmap);
    VolumeBackgroundBitmap = LoadBitmap(hInst, "BMP_BKGND1");
    VolumeBackgroundBrush = CreatePatternBrush(VolumeBackgroundBitmap);
}

static void DeleteDrawingObjects(void) {
    DeleteObject(TimeFont);
    DeleteObject(DialogBackgroundBrush);
    DeleteObject(DialogBackgroundBitmap);
    DeleteObject(VolumeBackgroundBrush);
    DeleteObject(VolumeBackgroundBitmap);
}

static void LoadFaceIcons(void) {
    FaceFrame = 1;
    FaceIcon = LoadIcon(hInst, "NOZOICON");
    FaceIconOther = LoadIcon(hInst, "NOZOICONL");
    FaceIconStraight = LoadIcon(hInst, "NOZOICONT0");
    FaceIconTalking = LoadIcon(hInst, "NOZOICONT1");
    FaceIconWink = LoadIcon(hInst, "NOZOICONW0");
}

static void DestroyFaceIcons(void) {
    DestroyIcon(DragIcon);
    DestroyIcon(FaceIcon);
    DestroyIcon(FaceIconOther);
    DestroyIcon(FaceIconStraight);
    DestroyIcon(FaceIconTalking);
    DestroyIcon(FaceIconWink);
}

static void SetAlarmCheckMarks(HWND hwnd) {
    for (int i = 0; i < ALARM_COUNT; i++)
        SetAlarmCheckMark(hwnd, i, Settings.Alarm[i].AlarmEnable);
    CheckMenuItem(GetSystemMenu(hwnd, FALSE), IDM_HOLDALARMS,
                  MF_BYCOMMAND | (Settings.EnableAllAlarm != 1 ? MF_CHECKED : MF_UNCHECKED));
}

// What the settings show outside any dialog: the title and the menu's
// check marks.
static void ShowSettings(HWND hwnd) {
    TitleShowsTime = (Settings.CaptionType == IDC_CAPTION_TIME || Settings.CaptionType == IDC_CAPTION_TIMEPRODUCT);
    if (Settings.HideIcon == 0) UpdateCaptionNow(hwnd);
    SetAlarmCheckMarks(hwnd);
}

static void CreateClock(HWND hwnd) {
    SetBrowseDirectory();
    lstrcpy(BrowseExtension, ".WAV");
    BrowseFileName[0] = '\0';
    CreateDrawingObjects();
    AlarmNoticeProc = MakeProcInstance((FARPROC)DLGALMPOPUPPROC, hInst);
    MessageNoticeProc = MakeProcInstance((FARPROC)DLGMSGPOPUPPROC, hInst);
    AlarmNoticeWindow = 0;

    SetStartupDefaults();
    HelpOpen = 0;
    BuildSystemMenu(hwnd);
    LocateSettingsFile();
    LoadSettings(hwnd);
    SaveSettings(hwnd);
    LoadSnoozes();

    LoadFaceIcons();
    ShowSettings(hwnd);
    SetTimer(hwnd, ClockTimerId, 500, NULL);
}

// Another clock of the same user (the desktop's and the chime daemon's)
// shares the file: what one changes becomes the other's at the first tick
// of each ten seconds, so an alarm set on one before its minute is the
// other's when that minute is checked. Not while a command runs: its
// dialog works on the record.
#define FILE_LOOK_SECONDS 10

static void FollowSettingsFile(HWND hwnd) {
    static time_t lastLook;
    time_t now;
    time(&now);
    if (now / FILE_LOOK_SECONDS == lastLook / FILE_LOOK_SECONDS || CommandBusy != 0) return;
    lastLook = now;
    if (TakeSettingsChangedInFile()) ShowSettings(hwnd);
}

// The last of two clocks to end must not put back what the other changed.
static void DestroyClock(HWND hwnd) {
    KillTimer(hwnd, ClockTimerId);
    if (SpeakAndQuit == 0) {
        SaveSettingChanges(hwnd);
        QuitHelpIfOpen();
    }
    DeleteDrawingObjects();
    DestroyFaceIcons();
    FreeProcInstance(AlarmNoticeProc);
    FreeProcInstance(MessageNoticeProc);
    PostQuitMessage(0);
}

static void StartBlinkIfAnimated(void) {
    if (Settings.AnimateIcon == 1) StartBlink();
}

// Only an icon has a position worth saving: a window that is hidden or not
// yet minimized reports its client area, beside where an icon would be.
static void RememberIconPosition(HWND hwnd, LPARAM lParam) {
    if (!IsIconic(hwnd)) return;
    LastIconX = (SHORT)LOWORD(lParam);
    LastIconY = (SHORT)HIWORD(lParam);
}

LRESULT CALLBACK NOZOWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateClock(hwnd);
        return 0;
    case WM_DESTROY:
        DestroyClock(hwnd);
        return 0;
    case WM_MOVE:
        RememberIconPosition(hwnd, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYOPEN:
        return 0;
    case WM_PAINT:
        PaintIcon(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_QUERYDRAGICON:
        return DragIcon;
    case WM_NCLBUTTONDOWN:
        StartBlinkIfAnimated();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ACTIVATE:
        if (wParam != 0 && AlarmNoticeWindow) SetActiveWindow(AlarmNoticeWindow);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        AnnounceTimeNow();
        return 0;
    case WM_NCRBUTTONDOWN:
        AnnounceTimeNow();
        StartBlinkIfAnimated();
        return 0;
    case WM_SPEAKTIME:
        AnnounceTimeNow();
        return 0;
    case WM_COMMAND:
        WindowCommand(hwnd, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(hwnd, message, wParam, lParam);
    case WM_TIMER:
        FollowSettingsFile(hwnd);
        ClockTick(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
