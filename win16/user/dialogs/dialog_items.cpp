// The functions that reach a dialog's controls by their ids.
#include <optional>
#include <string>

#include "win16/user.h"

namespace {

// Finds dialog controls by id and passes text, numbers and messages to them. Integers travel as
// text: SetDlgItemInt formats one, and GetDlgItemInt reads the text back through ParseNumber. The
// button functions go through SendDlgItemMessage, which returns 0 when the control does not exist.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A 16-bit number as GetDlgItemInt reads it: blanks around it, an optional
// '-' when signed, and nothing but digits between.
std::optional<UINT> ParseNumber(const std::string& text, bool with_sign) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    // For an unsigned read the '-' is not consumed, so "-5" finds no digits and fails.
    const bool negative = with_sign && i < text.size() && text[i] == '-';
    if (negative) ++i;
    long value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        // Stopping here also keeps the sum small: the largest value reached is 65535 * 10 + 9,
        // which a long holds.
        if (value > 65535) return std::nullopt;
    }
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (digits == 0 || i != text.size()) return std::nullopt;
    if (negative) value = -value;
    // Signed reads are narrower: "32768" fails here but succeeds as unsigned, while "-32768"
    // passes.
    if (with_sign && (value < -32768 || value > 32767)) return std::nullopt;
    return static_cast<UINT>(with_sign ? static_cast<int>(value) : value);
}

}  // namespace

void SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz) { SetWindowText(GetDlgItem(hwndDlg, idControl), lpsz); }

int GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax) {
    const HWND control = GetDlgItem(hwndDlg, idControl);
    if (control == 0) {
        if (lpsz != nullptr && cbMax > 0) lpsz[0] = '\0';
        return 0;
    }
    return GetWindowText(control, lpsz, cbMax);
}

// As in Windows 3.1, the value is a 16-bit one.
void SetDlgItemInt(HWND hwndDlg, int idControl, UINT uValue, BOOL fSigned) {
    // The longest text is "-32768", six characters and a terminator.
    char text[8];
    if (fSigned) {
        // The cast picks the 16-bit meaning: 0xFFFF is shown as -1 here and as 65535 below.
        wsprintf(text, "%d", static_cast<int>(static_cast<SHORT>(uValue)));
    } else {
        wsprintf(text, "%u", static_cast<UINT>(static_cast<WORD>(uValue)));
    }
    SetDlgItemText(hwndDlg, idControl, text);
}

UINT GetDlgItemInt(HWND hwndDlg, int idControl, BOOL* lpfTranslated, BOOL fSigned) {
    // Cleared first so that each early return reports failure; a result of 0 alone cannot tell
    // failure from a real zero.
    if (lpfTranslated != nullptr) *lpfTranslated = FALSE;
    const HWND control = GetDlgItem(hwndDlg, idControl);
    if (control == 0) return 0;
    std::string text(static_cast<size_t>(GetWindowTextLength(control)) + 1, '\0');
    // Cut to the count copied, because ParseNumber rejects a trailing terminator like any other
    // stray character.
    text.resize(static_cast<size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    const std::optional<UINT> value = ParseNumber(text, fSigned != FALSE);
    if (!value) return 0;
    if (lpfTranslated != nullptr) *lpfTranslated = TRUE;
    return *value;
}

BOOL CheckDlgButton(HWND hwndDlg, int idButton, UINT uCheck) {
    SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, static_cast<WPARAM>(uCheck), 0);
    return TRUE;
}

// The ids must form one run. Gaps in it do no harm, and an idCheckButton outside it clears the
// whole run.
BOOL CheckRadioButton(HWND hwndDlg, int idFirstButton, int idLastButton, int idCheckButton) {
    for (int id = idFirstButton; id <= idLastButton; ++id) {
        SendDlgItemMessage(hwndDlg, id, BM_SETCHECK, id == idCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hwndDlg, int idButton) {
    return static_cast<UINT>(SendDlgItemMessage(hwndDlg, idButton, BM_GETCHECK, 0, 0));
}

LRESULT SendDlgItemMessage(HWND hwndDlg, int idControl, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(hwndDlg, idControl);
    return control != 0 ? SendMessage(control, uMsg, wParam, lParam) : 0;
}
