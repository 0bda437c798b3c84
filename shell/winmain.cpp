// Nozo Clock･S: a talking desk clock that lives as an icon.
//
// Windows: MainWindow (class and title ProductCaption, shell/mainwnd.cpp),
//   never opened, only minimized or hidden; its system menu is the whole user
//   interface (shell/sysmenu.cpp).
// Timers: ClockTimerId, 500 ms, drives ClockTick (shell/clocktick.cpp), which
//   reads the time and runs the face, the title, the interval sound and the
//   alarms once per new second or minute.
// Sounds: every sound goes through sndPlaySound (sound/wave.cpp); the spoken
//   time is built from recorded fragments (sound/speech.cpp).
// Floors: app/ (what every part reads), clock/ sound/ alarm/ (the
//   services), dialogs/, and shell/ on top; a folder includes only its own
//   floor and those below.
// Shared state: the instance, the window, the product caption and the
//   program's file paths in app/program.h; every other global is declared
//   by the module that owns it.
// Settings: one global record (app/settings.cpp) kept in nozos.ini
//   beside the program (app/profile.cpp).
// Start reading at WinMain below, then NOZOWNDPROC.
#include "shell/winmain.h"

#include "alarm/notice.h"
#include "app/program.h"
#include "app/settings.h"
#include "clock/caption.h"
#include "clock/face.h"
#include "dialogs/aboutdlg.h"
#include "res/resource.h"
#include "shell/mainwnd.h"
#include "sound/speech.h"
#include "sound/wave.h"

SHORT     SpeakAndQuit;
SHORT     NoStartupAbout;

// A second start only brings the running clock's icon back.
static void ShowRunningClock(HINSTANCE hInstance) {
    LoadString(hInstance, IDS_PRODUCTCAPTION, ProductCaption, sizeof(ProductCaption));
    HWND running = FindWindow(ProductCaption, NULL);
    if (running) ShowWindow(running, SW_SHOWMINIMIZED);
}

static BOOL HasWaveDevice(HINSTANCE hInstance) {
    WORD count = waveOutGetNumDevs();
    WaveDeviceCount = count > MAX_WAVE_DEVICES ? MAX_WAVE_DEVICES : count;
    if (WaveDeviceCount > 0) return TRUE;

    char text[100];
    LoadString(hInstance, IDS_PRODUCTCAPTION, ProductCaption, sizeof(ProductCaption));
    LoadString(hInstance, IDS_NOWAVEDEVICE, text, sizeof(text));
    MessageBox(0, text, ProductCaption, MB_OK);
    return FALSE;
}

// -N and -X, anywhere, upper or lower case; the byte after a minus is taken
// as the switch letter and never starts a switch itself.
void ParseCommandLine(LPCSTR cmdLine) {
    SpeakAndQuit = 0;
    for (LPCSTR p = cmdLine; *p != '\0'; p++) {
        if (*p != '-') continue;
        p++;
        if (*p == '\0') break;
        if (*p == 'N' || *p == 'n') NoStartupAbout = 1;
        if (*p == 'X' || *p == 'x') SpeakAndQuit = 1;
    }
}

static void RegisterClockClass(HINSTANCE hInstance) {
    WNDCLASS wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = NOZOWNDPROC;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = ProductCaption;
    RegisterClass(&wc);
}

static int RunMessageLoop(void) {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (AlarmNoticeWindow && IsDialogMessage(AlarmNoticeWindow, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

static void SpeakOnceAndQuit(void) {
    AnnounceTimeNow();
    DestroyWindow(MainWindow);
}

static void ShowClockIcon(void) {
    if (Settings.HideIcon == 1) {
        ShowWindow(MainWindow, SW_HIDE);
        if (IconTitleWindow) ShowWindow(IconTitleWindow, SW_HIDE);
    } else {
        ShowWindow(MainWindow, SW_SHOWMINIMIZED);
    }
    UpdateWindow(MainWindow);
}

static void OpenStartupAbout(void) {
    if (NoStartupAbout == 1) return;
    AboutCountdown = 2;
    SendMessage(MainWindow, WM_COMMAND, IDM_ABOUT, 0);
}

// -32 or less in either coordinate (the -100 of a position never saved)
// means there is no position to go back to. The icon's place is set while
// the window is still hidden, so that the icon first shows there.
static void RestoreIconPosition(void) {
    WINDOWPLACEMENT placement;
    if (Settings.RestorePosition != 1 || Settings.IconPosX < -31 || Settings.IconPosY < -31) return;
    GetWindowPlacement(MainWindow, &placement);
    placement.flags = WPF_SETMINPOSITION;
    placement.ptMinPosition.x = Settings.IconPosX;
    placement.ptMinPosition.y = Settings.IconPosY;
    placement.showCmd = SW_HIDE;
    SetWindowPlacement(MainWindow, &placement);
    if (Settings.HideIcon == 0) {
        UpdateCaptionNow(MainWindow);
    } else {
        SetWindowText(MainWindow, ProductCaption);
    }
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (hPrevInstance) {
        ShowRunningClock(hInstance);
        return 0;
    }
    if (!HasWaveDevice(hInstance)) return 0;
    MidiDeviceCount = midiOutGetNumDevs();
    ParseCommandLine(lpCmdLine);

    hInst = hInstance;
    LoadString(hInstance, IDS_PRODUCTCAPTION, ProductCaption, sizeof(ProductCaption));
    DragIcon = LoadIcon(hInstance, "NOZOICON");
    RegisterClockClass(hInstance);
    MainWindow = CreateWindow(ProductCaption, ProductCaption, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0,
                              hInstance, NULL);

    if (SpeakAndQuit == 1) {
        SpeakOnceAndQuit();
        return RunMessageLoop();
    }
    RestoreIconPosition();
    ShowClockIcon();
    OpenStartupAbout();
    return RunMessageLoop();
}
