// One new-second face update end to end into the X server: the 36 x 36
// background copied in and the face drawn with its mask through the
// icon's whole-window DC, the DC released (which sends the pixels), and a
// round trip that waits until the server has them. Run by x11_bench.sh,
// which starts an Xvfb server.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backend/x11/x11_presentation.h"
#include "kernel/module.h"
#include "kernel/time_source.h"
#include "user/windows/user_system.h"

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

void FaceUpdate(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool shared = state.range(1) != 0;
    if (shared) {
        unsetenv("NOZOS_NO_SHM");
    } else {
        setenv("NOZOS_NO_SHM", "1", 1);
    }
    std::unique_ptr<win16::x11::X11Presentation> presentation = win16::x11::X11Presentation::Open(nullptr, scale);
    if (!presentation) {
        state.SkipWithError("no X display");
        return;
    }
    Display* dpy = presentation->Connection().Dpy();
    win16::user::StartUser(win16::user::UserConfig{std::move(presentation)});
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = win16::kAppInstance;
    wc.lpszClassName = "Bench";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("Bench", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, win16::kAppInstance, nullptr);
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    UpdateWindow(hwnd);
    for (int i = 0; i < 20; ++i) win16::user::Events().DispatchReady();

    HDC screen = GetDC(0);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP background = CreateCompatibleBitmap(screen, 36, 36);
    HGDIOBJ old = SelectObject(memory, background);
    PatBlt(memory, 0, 0, 36, 36, WHITENESS);
    ReleaseDC(0, screen);
    HICON face = LoadIcon(0, IDI_QUESTION);
    for (auto _ : state) {
        HDC hdc = GetWindowDC(hwnd);
        BitBlt(hdc, 0, 0, 36, 36, memory, 0, 0, SRCCOPY);
        DrawIcon(hdc, 2, 2, face);
        ReleaseDC(hwnd, hdc);
        XSync(dpy, False);
    }
    SelectObject(memory, old);
    DeleteObject(background);
    DeleteDC(memory);
    win16::user::StopUser();
}
BENCHMARK(FaceUpdate)->ArgNames({"scale", "shm"})->Args({1, 1})->Args({2, 1})->Args({3, 1})->Args({1, 0})->Args({2, 0});

}  // namespace

int main(int argc, char** argv) {
    win16::RealTimeSource clock;
    win16::SetTimeSource(&clock);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    win16::SetTimeSource(nullptr);
    return 0;
}
