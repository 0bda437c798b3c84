// winhelp FILE: the platform's help viewer. Started by WinHelp, it takes
// its requests from standard input; started by hand, it shows the index.
#include <windows.h>

#include <memory>
#include <string>

#include "help/help_channel.h"
#include "help/help_file.h"
#include "help_viewer.h"
#include "kernel/cp932.h"
#include "kernel/dospath.h"

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '"')) text.pop_back();
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '"')) ++start;
    return text.substr(start);
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    const std::string dos_path = Trimmed(lpCmdLine != nullptr ? lpCmdLine : "");
    const std::optional<std::string> unix_path = win16::dos::ToUnixPath(dos_path);
    std::optional<win16::help::HelpFile> file = unix_path ? win16::help::ReadHelpFile(*unix_path) : std::nullopt;
    if (!file) {
        const std::string text = win16::cp932::FromUtf8("ヘルプファイルを開けません: ").value_or("") + dos_path;
        MessageBox(0, text.c_str(), win16::cp932::FromUtf8("ヘルプ").value_or("Help").c_str(), MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    if (!helpview::RegisterHelpViewer(hInstance)) return 1;
    const HWND viewer = helpview::OpenHelpViewer(hInstance, std::move(*file));
    if (viewer == 0) return 1;
    ShowWindow(viewer, nCmdShow);
    const std::unique_ptr<win16::help::HelpChannel> channel = win16::help::ListenForHelpRequests(viewer, helpview::kHelpRequest);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
