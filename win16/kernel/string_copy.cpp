// lstrcpyn, which came with Windows 3.1.
#include <cstring>

#include "kernel/dbcs.h"
#include "win16/kernel.h"

LPSTR lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cchString1) {
    if (lpszString1 == nullptr || cchString1 <= 0) return lpszString1;
    const std::string_view fitted =
        win16::dbcs::CutToFit(lpszString2 != nullptr ? lpszString2 : "", static_cast<size_t>(cchString1 - 1));
    std::memmove(lpszString1, fitted.data(), fitted.size());
    lpszString1[fitted.size()] = '\0';
    return lpszString1;
}
