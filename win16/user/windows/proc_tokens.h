// A LONG cannot hold a procedure's address on this platform, so
// GetWindowLong(GWL_WNDPROC) hands out a 32-bit token that stands for it;
// SetWindowLong(GWL_WNDPROC) and CallWindowProc take such tokens back.
#pragma once

#include "win16/user.h"

namespace win16::user {

LONG TokenForProc(WNDPROC proc);
// The procedure a token stands for, nullptr when `token` is none.
WNDPROC ProcForToken(LONG token);
// `proc` itself, or the procedure when it is a token cast to a WNDPROC.
WNDPROC ResolveProc(WNDPROC proc);

}  // namespace win16::user
