// A small Windows 3.1 program for the end-to-end tests on a real X server:
// a window that lives as an icon with a face that changes every second,
// a system menu with check marks and items of its own, a message box, and
// a line on standard output for each thing the user did, so that a script
// can tell what reached the program.
//
//   x11_demo_app [-b] [-w]   -b: a Yes/No message box at once
//                            -w: also a framed window that reports keys and clicks
#include <windows.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "backend/presentation_from_environment.h"
#include "backend/x11/x11_connection.h"
#include "kernel/module.h"
#include "kernel/module_state.h"
#include "kernel/time_source.h"
#include "user/windows/user_system.h"

namespace {

constexpr UINT kIdmAlarm = 0x0860;
constexpr UINT kIdmHold = 0x0970;
constexpr UINT kIdmMessage = 0x0880;
constexpr UINT kFaceTimer = 1;
constexpr UINT kBoxTimer = 2;  // -n: a box that comes up by itself

int face_frame = 0;
bool held = false;

void Say(const char* format, long a = 0, long b = 0) {
    std::printf(format, a, b);
    std::printf("\n");
    std::fflush(stdout);
}

// Grey ground, a black frame, and two eyes that look left or right.
void DrawFace(HDC hdc) {
    const RECT all{0, 0, 36, 36};
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(hdc, &all, grey);
    DeleteObject(grey);
    FrameRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    const int look = face_frame ? 4 : 0;
    const RECT left_eye{8 + look, 10, 14 + look, 16}, right_eye{22 + look, 10, 28 + look, 16};
    FillRect(hdc, &left_eye, blue);
    FillRect(hdc, &right_eye, blue);
    DeleteObject(blue);
    const RECT mouth{12, 24, 24, 27};
    FillRect(hdc, &mouth, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void BuildSystemMenu(HWND hwnd) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING | MF_CHECKED, kIdmAlarm, "\x83\x41\x83\x89\x81\x5B\x83\x80\x82\x50 ...");  // アラーム１ ...
    AppendMenu(menu, MF_STRING, kIdmHold, "\x91\x53\x83\x41\x83\x89\x81\x5B\x83\x80\x82\xCC\x95\xDB\x97\xAF");  // 全アラームの保留
    AppendMenu(menu, MF_STRING, kIdmMessage, "\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57 ...");  // メッセージ ...
    DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    InsertMenu(menu, 0, MF_BYPOSITION | MF_STRING, SC_RESTORE, "\x8E\x9E\x8D\x8F\x82\xF0\x95\xB7\x82\xAD");  // 時刻を聞く
}

void AskQuestion(HWND owner) {
    const int answer = MessageBox(owner, "\x8E\x9E\x8D\x8F\x82\xF0\x95\xB7\x82\xAB\x82\xDC\x82\xB7\x82\xA9\x81\x48\nSecond line",
                                  "Demo Clock", MB_YESNO | MB_ICONQUESTION);
    Say("answer %ld", answer);
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const UINT command = wParam & 0xFFF0;
    Say("syscommand %ld", static_cast<long>(command));
    switch (command) {
        case kIdmHold:
            held = !held;
            CheckMenuItem(GetSystemMenu(hwnd, FALSE), kIdmHold, held ? MF_CHECKED : MF_UNCHECKED);
            return 0;
        case kIdmMessage:
            AskQuestion(hwnd);
            return 0;
        case kIdmAlarm:
        case SC_RESTORE:
            return 0;
        default:
            return DefWindowProc(hwnd, WM_SYSCOMMAND, wParam, lParam);
    }
}

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            BuildSystemMenu(hwnd);
            SetTimer(hwnd, kFaceTimer, 1000, nullptr);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            DrawFace(ps.hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_TIMER: {
            if (wParam == kBoxTimer) {
                KillTimer(hwnd, kBoxTimer);
                AskQuestion(hwnd);
                return 0;
            }
            face_frame ^= 1;
            HDC hdc = GetWindowDC(hwnd);
            DrawFace(hdc);
            ReleaseDC(hwnd, hdc);
            return 0;
        }
        case WM_MOVE:
            Say("moved %ld %ld", static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            return 0;
        case WM_NCLBUTTONDBLCLK:
            Say("double-click");
            return 0;
        case WM_NCRBUTTONDOWN:
            Say("right-click");
            return 0;
        case WM_QUERYOPEN:
            Say("query-open");
            return 0;
        case WM_SYSCOMMAND:
            return SysCommand(hwnd, wParam, lParam);
        case WM_CLOSE:
            Say("close");
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kFaceTimer);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The framed window: white, a red square at (10, 10), and a line for
// every key, character and click it gets.
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            const RECT square{10, 10, 30, 30};
            FillRect(ps.hdc, &square, red);
            DeleteObject(red);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_KEYDOWN:
            Say("key %ld", wParam);
            return 0;
        case WM_CHAR:
            Say("char %ld", wParam);
            return 0;
        case WM_LBUTTONDOWN:
            Say("click %ld %ld", static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            return 0;
        case WM_LBUTTONDBLCLK:
            Say("client double-click");
            return 0;
        case WM_ACTIVATE:
            Say("activate %ld", wParam != WA_INACTIVE);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void OpenEditWindow(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "DemoEdit";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("DemoEdit", "Demo Edit", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, 0, 0, instance, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
}

std::string ExecutablePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string("x11_demo_app");
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "DemoClock";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("DemoClock", "Demo Clock\xA5S", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, instance, nullptr);
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    UpdateWindow(hwnd);
    const std::string switches(command_line);
    if (switches.find("-w") != std::string::npos) OpenEditWindow(instance);
    Say("ready");
    if (switches.find("-b") != std::string::npos) AskQuestion(hwnd);
    if (switches.find("-n") != std::string::npos) SetTimer(hwnd, kBoxTimer, 1500, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int main(int argc, char** argv) {
    win16::RealTimeSource clock;
    win16::SetTimeSource(&clock);
    win16::kernel::StartModule({ExecutablePath()});
    win16::user::StartUser(win16::user::UserConfig{win16::user::PresentationFromEnvironment()});
    std::string command_line;
    for (int i = 1; i < argc; ++i) command_line += std::string(i > 1 ? " " : "") + argv[i];
    const int exit_code = WinMain(win16::kAppInstance, 0, command_line.data(), SW_SHOWNORMAL);
    win16::user::StopUser();
    std::printf("x errors %ld\n", win16::x11::X11Connection::ErrorCount());
    win16::kernel::StopModule();
    win16::SetTimeSource(nullptr);
    return exit_code;
}
