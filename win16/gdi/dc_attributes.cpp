// The attributes and origins of a DC, each set and read on its own.
#include "gdi/dc.h"

using namespace win16::gdi;

namespace {

// Sets one attribute of a DC and returns the old value, or `fail` for an
// unknown DC.
template <class T>
T Exchange(HDC hdc, T DcState::*field, T value, T fail) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return fail;
    T old = dc->state.*field;
    dc->state.*field = value;
    return old;
}

template <class T>
T Read(HDC hdc, T DcState::*field, T fail) {
    DcObject* dc = FindDC(hdc);
    return dc ? dc->state.*field : fail;
}

DWORD ExchangePoint(HDC hdc, POINT DcState::*field, POINT value) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return 0;
    const POINT old = dc->state.*field;
    dc->state.*field = value;
    return PackPoint(old);
}

DWORD ReadPoint(HDC hdc, POINT DcState::*field) {
    DcObject* dc = FindDC(hdc);
    return dc ? PackPoint(dc->state.*field) : 0;
}

}  // namespace

COLORREF SetBkColor(HDC hdc, COLORREF c) { return Exchange(hdc, &DcState::bk_color, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DcState::bk_color, CLR_INVALID); }
COLORREF SetTextColor(HDC hdc, COLORREF c) { return Exchange(hdc, &DcState::text_color, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DcState::text_color, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return Exchange(hdc, &DcState::bk_mode, mode, 0);
}
int GetBkMode(HDC hdc) { return Read(hdc, &DcState::bk_mode, 0); }

int SetROP2(HDC hdc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return Exchange(hdc, &DcState::rop2, mode, 0);
}
int GetROP2(HDC hdc) { return Read(hdc, &DcState::rop2, 0); }

UINT SetTextAlign(HDC hdc, UINT align) { return Exchange(hdc, &DcState::text_align, align, 0u); }
UINT GetTextAlign(HDC hdc) { return Read(hdc, &DcState::text_align, 0u); }

int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    return Exchange(hdc, &DcState::stretch_mode, mode, 0);
}
int GetStretchBltMode(HDC hdc) { return Read(hdc, &DcState::stretch_mode, 0); }

int SetMapMode(HDC hdc, int) { return FindDC(hdc) ? MM_TEXT : 0; }
int GetMapMode(HDC hdc) { return FindDC(hdc) ? MM_TEXT : 0; }

DWORD SetBrushOrg(HDC hdc, int x, int y) { return ExchangePoint(hdc, &DcState::brush_org, POINT{x, y}); }
DWORD GetBrushOrg(HDC hdc) { return ReadPoint(hdc, &DcState::brush_org); }
DWORD SetViewportOrg(HDC hdc, int x, int y) { return ExchangePoint(hdc, &DcState::viewport_org, POINT{x, y}); }
DWORD GetViewportOrg(HDC hdc) { return ReadPoint(hdc, &DcState::viewport_org); }
DWORD SetWindowOrg(HDC hdc, int x, int y) { return ExchangePoint(hdc, &DcState::window_org, POINT{x, y}); }
DWORD GetWindowOrg(HDC hdc) { return ReadPoint(hdc, &DcState::window_org); }
DWORD GetCurrentPosition(HDC hdc) { return ReadPoint(hdc, &DcState::position); }

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return 0;
    const POINT old = dc->state.viewport_org;
    dc->state.viewport_org = POINT{old.x + dx, old.y + dy};
    return PackPoint(old);
}

