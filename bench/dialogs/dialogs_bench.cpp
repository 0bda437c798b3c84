// The costs a user feels in a dialog: opening one from its template and
// painting it, listing a directory into it, and each key typed into an edit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/module.h"
#include "kernel/time_source.h"
#include "user/windows/user_system.h"
#include "win16/user.h"

namespace {

BOOL QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A fresh headless USER on a virtual clock.
class Desk {
public:
    Desk() {
        win16::SetTimeSource(&clock_);
        win16::user::StartUser();
    }
    ~Desk() {
        win16::user::StopUser();
        win16::SetTimeSource(nullptr);
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    HWND OpenBrowser() { return CreateDialog(win16::kAppInstance, "BROWSER", 0, QuietProc); }

    static void Pump(HWND dialog) {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dialog, &msg)) DispatchMessage(&msg);
        }
    }

private:
    win16::VirtualTimeSource clock_{0};
};

// A directory of `count` files and a few subdirectories, gone afterwards.
class FileTree {
public:
    explicit FileTree(int count) {
        char pattern[] = "/tmp/dlgbench.XXXXXX";
        path_ = mkdtemp(pattern);
        for (int i = 0; i < count; ++i) std::ofstream(path_ / ("sound" + std::to_string(i) + ".wav")) << "x";
        for (int i = 0; i < 5; ++i) std::filesystem::create_directory(path_ / ("dir" + std::to_string(i)));
    }
    ~FileTree() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_OpenPaintAndClose(benchmark::State& state) {
    Desk desk;
    for (auto _ : state) {
        const HWND dialog = desk.OpenBrowser();
        Desk::Pump(dialog);
        DestroyWindow(dialog);
    }
}
BENCHMARK(BM_OpenPaintAndClose);

void BM_RepaintWholeDialog(benchmark::State& state) {
    Desk desk;
    const HWND dialog = desk.OpenBrowser();
    Desk::Pump(dialog);
    for (auto _ : state) {
        InvalidateRect(dialog, nullptr, TRUE);
        Desk::Pump(dialog);
    }
}
BENCHMARK(BM_RepaintWholeDialog);

// The browser's listing of a directory of N files and five subdirectories,
// listed and painted, as a user sees it after a click.
void BM_DlgDirListAndPaint(benchmark::State& state) {
    Desk desk;
    const FileTree tree(static_cast<int>(state.range(0)));
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(tree.Path());
    const HWND dialog = desk.OpenBrowser();
    for (auto _ : state) {
        char pattern[80] = "*.wav";
        benchmark::DoNotOptimize(DlgDirList(dialog, pattern, 102, 101, DDL_DIRECTORY | DDL_DRIVES));
        Desk::Pump(dialog);
    }
    std::filesystem::current_path(saved);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DlgDirListAndPaint)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor beside it: `ls` reading and sorting the same directory, as a
// whole process, its output thrown away.
void BM_SortedLsProcess(benchmark::State& state) {
    const FileTree tree(static_cast<int>(state.range(0)));
    const std::string dir = tree.Path().string();
    char* const argv[] = {const_cast<char*>("ls"), const_cast<char*>(dir.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawnp(&child, "ls", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("no ls");
            break;
        }
        waitpid(child, nullptr, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedLsProcess)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

// A key typed at the end of a line that has scrolled: insert, measure,
// scroll, notify and paint.
void BM_TypeIntoLongLine(benchmark::State& state) {
    Desk desk;
    const HWND dialog = desk.OpenBrowser();
    const HWND edit = GetDlgItem(dialog, 100);
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    SetWindowText(edit, std::string(200, 'x').c_str());
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(200, 200));
    Desk::Pump(dialog);
    for (auto _ : state) {
        SendMessage(edit, WM_CHAR, 'a', 1);
        state.PauseTiming();
        SendMessage(edit, WM_CHAR, '\b', 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeIntoLongLine);

}  // namespace
