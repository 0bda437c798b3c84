// Dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down.
#pragma once

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

struct DialogUnits {
    int cx = 8;  // pixels per four horizontal units
    int cy = 16;  // pixels per eight vertical units
};

// The units of a font (0: the system font). The width is the average of the
// 52 ASCII letters, as drawn, so that proportional faces come out right.
DialogUnits UnitsOfFont(HFONT font);

// A control's or dialog's rectangle: its place and its size.
RECT DialogUnitsToPixels(const RECT& units_rect, DialogUnits units);
// Each coordinate on its own (MapDialogRect).
RECT MapDialogUnits(const RECT& units_rect, DialogUnits units);

}  // namespace win16::user
