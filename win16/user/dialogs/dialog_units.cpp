#include "user/dialogs/dialog_units.h"

#include <cstdlib>

namespace win16::user {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kLetterCount = 52;
// The raster fonts that dialog templates were laid out for kept a pixel of
// space in every character cell; the outline faces drawn here fill their
// advance, and a text that just filled its control in those fonts would lose
// its last character in these.
constexpr int kLetterSpacing = 1;

// value * numerator / denominator, rounded half away from zero.
int Scale(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// A memory DC for measuring, deleted with this object.
class MeasuringDC {
public:
    MeasuringDC() : hdc_(CreateCompatibleDC(0)) {}
    ~MeasuringDC() {
        if (hdc_ != 0) DeleteDC(hdc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC Get() const { return hdc_; }

private:
    HDC hdc_;
};

}  // namespace

DialogUnits UnitsOfFont(HFONT font) {
    MeasuringDC dc;
    DialogUnits units;
    if (dc.Get() == 0) return units;
    const HGDIOBJ old = SelectObject(dc.Get(), font != 0 ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    SIZE letters{};
    if (GetTextMetrics(dc.Get(), &tm) && tm.tmHeight > 0) units.cy = tm.tmHeight;
    if (GetTextExtentPoint(dc.Get(), kLetters, kLetterCount, &letters) && letters.cx > 0) {
        units.cx = (letters.cx + kLetterCount / 2) / kLetterCount + kLetterSpacing;
    } else if (tm.tmAveCharWidth > 0) {
        units.cx = tm.tmAveCharWidth + kLetterSpacing;
    }
    SelectObject(dc.Get(), old);
    return units;
}

// The place and the size are scaled each on its own, as the dialog manager
// always did, so that equal sizes stay equal wherever they are.
RECT DialogUnitsToPixels(const RECT& r, DialogUnits units) {
    const int x = Scale(r.left, units.cx, 4);
    const int y = Scale(r.top, units.cy, 8);
    return RECT{x, y, x + Scale(r.right - r.left, units.cx, 4), y + Scale(r.bottom - r.top, units.cy, 8)};
}

RECT MapDialogUnits(const RECT& r, DialogUnits units) {
    return RECT{Scale(r.left, units.cx, 4), Scale(r.top, units.cy, 8), Scale(r.right, units.cx, 4),
                Scale(r.bottom, units.cy, 8)};
}

}  // namespace win16::user

using namespace win16::user;

DWORD GetDialogBaseUnits(void) {
    const DialogUnits units = UnitsOfFont(0);
    return static_cast<DWORD>(MAKELONG(units.cx, units.cy));
}
