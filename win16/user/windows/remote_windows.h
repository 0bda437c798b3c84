// Windows of the user's other programs, as the platform's link between
// processes presents them: each stands here under a handle of this
// program's own handle space, so it never collides with a local window.
// USER turns to the link for a window it does not have itself.
#pragma once

#include "win16/user.h"

namespace win16::user {

class RemoteWindows {
public:
    virtual ~RemoteWindows() = default;
    // A top-level window of another program (class without case, title
    // exactly, either may be NULL), 0 for none.
    virtual HWND Find(LPCSTR class_name, LPCSTR title) = 0;
    virtual bool Owns(HWND hwnd) = 0;
    virtual BOOL Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual BOOL Show(HWND hwnd, int command) = 0;
    // This program's own top-level windows came or went, so that the link
    // can offer them to other programs.
    virtual void OwnTopLevelChanged() {}
};

// Installs the link (not owned; nullptr removes it). It outlives
// StartUser/StopUser, like the event sources.
void SetRemoteWindows(RemoteWindows* remote);
// The link when one is installed and `hwnd` is one of its windows.
RemoteWindows* RemoteFor(HWND hwnd);
RemoteWindows* Remote();
// Tells the link, if any, that a top-level window was made or destroyed.
void NotifyOwnTopLevelChanged();

// Handles for the link's windows, from the same space as local windows.
HANDLE ReserveHandle();
void ReleaseHandle(HANDLE handle);

}  // namespace win16::user
