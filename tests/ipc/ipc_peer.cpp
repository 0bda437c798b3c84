// A small program of the platform for the tests of other programs' windows:
// one hidden top-level window whose class is the first word of its command
// line, and a line on standard output for each thing that reaches it.
//
//   ipc_peer CLASS [stubborn]    stubborn: the first WM_CLOSE is refused
//
// A second start (another one runs) shows the running one minimized, as a
// single-instance program does, and ends.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "peer_messages.h"

namespace {

std::string g_class;
bool g_stubborn = false;
int g_closes = 0;
bool g_ready = false;  // the window's own creation is not reported

void Say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

// Busy without waiting for messages, as a long synchronous sound would be.
void StayBusy(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
    }
}

LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case kPeerAnswer:
            return static_cast<LRESULT>(wParam) * 1000 + lParam;
        case kPeerBusy:
            Say("begin");
            StayBusy(static_cast<DWORD>(lParam));
            Say("end");
            return 0;
        case kPeerReport:
            Say("report");
            return 1;
        case kPeerQuit:
            DestroyWindow(hwnd);
            return 0;
        case WM_CLOSE:
            Say("close");
            if (g_stubborn && g_closes++ == 0) return 0;
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            Say("destroy");
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            if (g_ready) Say("size %u", wParam);
            return 0;
        case WM_COMMAND:
            Say("command %u %ld", wParam, static_cast<long>(lParam));
            return 0;
        default:
            if (msg >= WM_USER) {
                Say("message %u %u %ld", msg, wParam, static_cast<long>(lParam));
                return 0;
            }
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void ReadCommandLine(const char* line) {
    const char* blank = std::strchr(line, ' ');
    g_class = blank ? std::string(line, blank) : std::string(line);
    g_stubborn = blank != nullptr && std::strstr(blank, "stubborn") != nullptr;
    if (g_class.empty()) g_class = "IpcPeer";
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int) {
    ReadCommandLine(lpCmdLine);
    if (hPrevInstance) {
        const HWND running = FindWindow(g_class.c_str(), NULL);
        if (running) ShowWindow(running, SW_SHOWMINIMIZED);
        Say(running ? "previous shown" : "previous missing");
        return 0;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = OnMessage;
    wc.hInstance = hInstance;
    wc.lpszClassName = g_class.c_str();
    RegisterClass(&wc);
    const HWND hwnd = CreateWindow(g_class.c_str(), "Peer", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, hInstance, nullptr);
    g_ready = true;
    Say("ready %u", hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    Say("exit");
    return static_cast<int>(msg.wParam);
}
