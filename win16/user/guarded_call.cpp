#include "user/guarded_call.h"

#include <cstdio>
#include <string>

#include "kernel/cp932.h"
#include "kernel/module_state.h"

namespace win16::user {
namespace {

// A failure while the box for an earlier one is up goes to standard error only.
bool g_reporting = false;

void Tell(const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", kernel::ModuleName().c_str(), detail.c_str());
    if (g_reporting) return;
    g_reporting = true;
    const std::string text = cp932::FromUtf8("この操作は続けられませんでした。\n").value_or("") +
                             cp932::FromUtf8(detail).value_or(detail);
    // Owned by nobody: the window that failed may be half torn down.
    MessageBox(0, text.c_str(), kernel::ModuleName().c_str(), MB_OK | MB_ICONSTOP);
    g_reporting = false;
}

}  // namespace

void ReportFailedMessage(HWND hwnd, UINT message, const char* what) {
    char name[64] = "";
    if (hwnd != 0) GetClassName(hwnd, name, sizeof name);
    Tell("message " + std::to_string(message) + " to a window of class \"" + name + "\" failed: " + what);
}

void ReportFailedInput(const char* what) { Tell(std::string("reading input failed: ") + what); }

}  // namespace win16::user
