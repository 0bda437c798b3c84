// The KERNEL string functions, for code page 932 text.
#include <cstring>
#include <string_view>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"
#include "win16/kernel.h"

LPSTR lstrcpy(LPSTR lpszString1, LPCSTR lpszString2) { return std::strcpy(lpszString1, lpszString2); }

LPSTR lstrcat(LPSTR lpszString1, LPCSTR lpszString2) { return std::strcat(lpszString1, lpszString2); }

int lstrlen(LPCSTR lpszString) { return lpszString != nullptr ? static_cast<int>(std::strlen(lpszString)) : 0; }

int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2) {
    const int r = std::strcmp(lpszString1 != nullptr ? lpszString1 : "", lpszString2 != nullptr ? lpszString2 : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2) {
    return win16::dbcs::CompareNoCase(lpszString1 != nullptr ? lpszString1 : "",
                                      lpszString2 != nullptr ? lpszString2 : "");
}

LPSTR AnsiNext(LPCSTR lpchCurrentChar) {
    if (lpchCurrentChar == nullptr || *lpchCurrentChar == '\0') return const_cast<LPSTR>(lpchCurrentChar);
    // A lead byte before the terminating zero is a character of its own.
    const bool pair = win16::cp932::IsLeadByte(static_cast<unsigned char>(lpchCurrentChar[0])) &&
                      lpchCurrentChar[1] != '\0';
    return const_cast<LPSTR>(lpchCurrentChar + (pair ? 2 : 1));
}

LPSTR AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar) {
    if (lpchStart == nullptr || lpchCurrentChar <= lpchStart) return const_cast<LPSTR>(lpchStart);
    // Only a walk from the start tells a trail byte from a lead byte.
    LPCSTR previous = lpchStart;
    for (LPCSTR p = lpchStart; p < lpchCurrentChar && *p != '\0'; p = AnsiNext(p)) previous = p;
    return const_cast<LPSTR>(previous);
}

BOOL IsDBCSLeadByte(BYTE bTestChar) { return win16::cp932::IsLeadByte(bTestChar) ? TRUE : FALSE; }
