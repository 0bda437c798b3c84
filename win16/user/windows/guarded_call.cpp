#include "user/windows/guarded_call.h"

#include <cstdio>
#include <string>

#include "kernel/cp932.h"
#include "kernel/module_state.h"

namespace win16::user {
namespace {

// A failure while the box for an earlier one is up goes to standard error only.
bool g_reporting = false;

void ShowFailure(const std::string& detail) {
    if (g_reporting) return;
    g_reporting = true;
    const std::string text = cp932::FromUtf8("この操作は続けられませんでした。\n").value_or("") +
                             cp932::FromUtf8(detail).value_or(detail);
    // Owned by nobody: the window that failed may be half torn down.
    MessageBox(0, text.c_str(), kernel::ModuleName().c_str(), MB_OK | MB_ICONSTOP);
    g_reporting = false;
}

// The telling must not fail in turn (memory may have run out): what it
// cannot build is left unsaid beyond the first line.
void Tell(const char* what, const char* failure) {
    std::fprintf(stderr, "%s failed: %s\n", what, failure);
    try {
        ShowFailure(std::string(what) + " failed: " + failure);
    } catch (const std::exception&) {
        g_reporting = false;
    }
}

}  // namespace

void ReportFailedMessage(HWND hwnd, UINT message, const char* what) {
    char name[64] = "";
    if (hwnd != 0) GetClassName(hwnd, name, sizeof name);
    char subject[128];
    std::snprintf(subject, sizeof subject, "%s: message %u to a window of class \"%s\"",
                  kernel::ModuleName().c_str(), message, name);
    Tell(subject, what);
}

void ReportFailedInput(const char* what) { Tell((kernel::ModuleName() + ": reading input").c_str(), what); }

}  // namespace win16::user
