// The size of the screen as GDI reports it (GetDeviceCaps HORZRES and
// VERTRES). The display backend sets it; headless it stays 1024 x 768.
#pragma once

#include "win16/gdi.h"

namespace win16::gdi {

SIZE DisplaySize();
void SetDisplaySize(SIZE size);

}  // namespace win16::gdi
