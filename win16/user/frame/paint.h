// The update state of windows, for WM_PAINT and for GDI's BeginPaint.
#pragma once

#include "win16/user.h"

namespace win16::user {

struct PaintRequest {
    RECT rect{};  // client coordinates; empty when nothing was to be painted
    bool erase = false;
};

// What BeginPaint paints: takes the window's update state and leaves the
// window valid.
PaintRequest TakeUpdate(HWND hwnd);
bool NeedsPaint(HWND hwnd);

// Sends or dispatches WM_PAINT; a procedure that did not take the update
// state (through BeginPaint) leaves the window valid all the same, or it
// would be asked to paint for ever.
LRESULT DeliverPaint(HWND hwnd, WNDPROC proc, WPARAM wParam, LPARAM lParam);

// Default processing that another module of the platform provides (GDI:
// WM_PAINT through BeginPaint/EndPaint, WM_ERASEBKGND with the class brush,
// WM_CTLCOLOR with the stock brushes). DefWindowProc asks it first; nullptr
// removes it. Kept for the life of the process.
using DefaultHandler = LRESULT (*)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void SetDefaultHandler(UINT msg, DefaultHandler handler);
DefaultHandler GetDefaultHandler(UINT msg);

}  // namespace win16::user
