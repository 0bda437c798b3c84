/*
 * Holds the pointer to the installed link, through which other programs' windows are reached, and
 * draws handles from the shared allocator.
 */
#include "user/windows/remote_windows.h"

#include "user/windows/context.h"

namespace win16::user {
namespace {

RemoteWindows* g_remote = nullptr;

}  // namespace

void SetRemoteWindows(RemoteWindows* remote) { g_remote = remote; }

RemoteWindows* Remote() { return g_remote; }

void NotifyOwnTopLevelChanged() {
    if (g_remote != nullptr) g_remote->OwnTopLevelChanged();
}

RemoteWindows* RemoteFor(HWND hwnd) {
    // Local windows are ruled out first, so Owns is not asked about them.
    if (g_remote == nullptr || hwnd == 0 || Ctx().windows.Contains(hwnd)) return nullptr;
    return g_remote->Owns(hwnd) ? g_remote : nullptr;
}

HANDLE ReserveHandle() { return Ctx().handles.Allocate(); }

void ReleaseHandle(HANDLE handle) { Ctx().handles.Free(handle); }

}  // namespace win16::user
