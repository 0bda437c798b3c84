// Which messages may come from another program.
//
// Only an integer travels between processes: a message whose lParam (or
// wParam) is, in any use, an address or a handle of the receiver's own
// (WM_SETTEXT, WM_GETTEXT, WM_CREATE, WM_TIMER's callback, WM_DRAWITEM ...)
// would make the receiver read or write memory it never offered, so it is
// refused on both sides of the connection.
#pragma once

#include "win16/types.h"

namespace win16::ipc {

// Messages below WM_USER that carry plain numbers, and a program's own
// messages from WM_USER to 0xFFFF (Windows 3.1 messages are 16 bits wide).
bool MayComeFromAnotherProgram(UINT message);

// SW_HIDE .. SW_RESTORE.
bool IsShowCommand(int command);

}  // namespace win16::ipc
