// The window class functions.
#include <cstring>

#include "user/windows/context.h"
#include "user/frame/text.h"

using namespace win16::user;

ATOM RegisterClass(const WNDCLASS* lpWndClass) { return lpWndClass == nullptr ? 0 : Ctx().classes.Register(*lpWndClass); }

BOOL UnregisterClass(LPCSTR lpszClassName, HINSTANCE hInstance) {
    return Ctx().classes.Unregister(lpszClassName, hInstance) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpszClassName, WNDCLASS* lpWndClass) {
    const WindowClass* cls = Ctx().classes.Find(lpszClassName, hInstance);
    if (cls == nullptr || lpWndClass == nullptr) return FALSE;
    *lpWndClass = cls->info;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR lpszClassName, int cchClassName) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->window_class == nullptr) return 0;
    return CopyToBuffer(w->window_class->name, lpszClassName, cchClassName);
}

WORD GetClassWord(HWND hwnd, int nIndex) {
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->window_class == nullptr) return 0;
    const WindowClass& cls = *w->window_class;
    switch (nIndex) {
        case GCW_HBRBACKGROUND: return cls.info.hbrBackground;
        case GCW_HCURSOR: return cls.info.hCursor;
        case GCW_HICON: return cls.info.hIcon;
        case GCW_HMODULE: return cls.info.hInstance;
        case GCW_CBWNDEXTRA: return static_cast<WORD>(cls.info.cbWndExtra);
        case GCW_CBCLSEXTRA: return static_cast<WORD>(cls.info.cbClsExtra);
        case GCW_STYLE: return static_cast<WORD>(cls.info.style);
        case GCW_ATOM: return cls.atom;
        default: {
            WORD value = 0;
            if (nIndex >= 0 && static_cast<size_t>(nIndex) + 2 <= cls.extra.size()) std::memcpy(&value, &cls.extra[nIndex], 2);
            return value;
        }
    }
}

WORD SetClassWord(HWND hwnd, int nIndex, WORD wNewWord) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->window_class == nullptr) return 0;
    WindowClass& cls = *w->window_class;
    const WORD old = GetClassWord(hwnd, nIndex);
    switch (nIndex) {
        case GCW_HBRBACKGROUND: cls.info.hbrBackground = wNewWord; return old;
        case GCW_HCURSOR: cls.info.hCursor = wNewWord; return old;
        case GCW_HICON: cls.info.hIcon = wNewWord; return old;
        case GCW_STYLE: cls.info.style = wNewWord; return old;
        default:
            if (nIndex < 0 || static_cast<size_t>(nIndex) + 2 > cls.extra.size()) return 0;
            std::memcpy(&cls.extra[nIndex], &wNewWord, 2);
            return old;
    }
}
