// Finding and enumerating windows; the desktop and its metrics.
#include "kernel/dbcs.h"
#include "user/windows/context.h"
#include "user/frame/metrics.h"
#include "user/windows/remote_windows.h"

namespace win16::user {
namespace {

// A null class name matches any window, even one without a class; a given name or atom never
// matches a window without one.
bool ClassMatches(const Window& w, LPCSTR class_name) {
    if (class_name == nullptr) return true;
    if (w.window_class == nullptr) return false;
    if (IS_INTRESOURCE(class_name)) return w.window_class->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(class_name));
    return dbcs::EqualNoCase(w.window_class->name, class_name);
}

// Calls `proc` for each window of a snapshot that still exists when its
// turn comes, until it returns FALSE.
BOOL EnumerateSnapshot(const std::vector<HWND>& snapshot, WNDENUMPROC proc, LPARAM lParam) {
    if (proc == nullptr) return FALSE;
    for (HWND hwnd : snapshot) {
        if (IsLocalWindow(hwnd) && !proc(hwnd, lParam)) return FALSE;
    }
    return TRUE;
}

// Depth first, each child before its own descendants: a parent with children B and C, where B
// holds D, yields B, D, C.
void CollectDescendants(HWND parent, std::vector<HWND>& out) {
    const Window* w = FindWindowObject(parent);
    if (w == nullptr) return;
    for (HWND child : w->children) {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

// The first match in the order of the top-level list wins. The title must match exactly, case
// included, while the class name is compared without case; null for either accepts anything.
HWND FindWindow(LPCSTR lpszClass, LPCSTR lpszTitle) {
    for (HWND hwnd : Ctx().windows.TopLevel()) {
        const Window* w = FindWindowObject(hwnd);
        if (ClassMatches(*w, lpszClass) && (lpszTitle == nullptr || w->text == lpszTitle)) return hwnd;
    }
    // Then the user's other programs.
    return Remote() != nullptr ? Remote()->Find(lpszClass, lpszTitle) : 0;
}

BOOL EnumTaskWindows(HTASK htask, WNDENUMPROC wndenmprc, LPARAM lParam) {
    // The windows of the task are gathered before the first callback, since a callback may destroy
    // or restack windows and so change the list walked here.
    std::vector<HWND> snapshot;
    for (HWND hwnd : Ctx().windows.TopLevel()) {
        if (FindWindowObject(hwnd)->task == htask) snapshot.push_back(hwnd);
    }
    return EnumerateSnapshot(snapshot, wndenmprc, lParam);
}

BOOL EnumWindows(WNDENUMPROC wndenmprc, LPARAM lParam) {
    return EnumerateSnapshot(Ctx().windows.TopLevel(), wndenmprc, lParam);
}

BOOL EnumChildWindows(HWND hwndParent, WNDENUMPROC wndenmprc, LPARAM lParam) {
    std::vector<HWND> snapshot;
    // An unknown or childless parent leaves the snapshot empty, and the result is then TRUE as
    // long as a callback was given.
    CollectDescendants(hwndParent, snapshot);
    return EnumerateSnapshot(snapshot, wndenmprc, lParam);
}

HWND GetDesktopWindow(void) { return Ctx().desktop; }

int GetSystemMetrics(int nIndex) { return SystemMetric(nIndex); }
