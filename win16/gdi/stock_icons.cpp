// The system's icons for message boxes, drawn in code in the manner of a
// 16-colour display: stop (a red disc with a white cross), exclamation (a
// yellow disc with "!"), question (a white speech bubble with a blue "?"),
// information (a white bubble with a blue "i") and the plain application
// window.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "gdi/icon_objects.h"

namespace win16::gdi {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kGrey = 0x808080;

// A 32 x 32 picture that starts transparent everywhere.
class Canvas {
public:
    Canvas() {
        image_.width = image_.height = kIconSize;
        image_.colours.assign(kIconSize * kIconSize, 0);
        image_.mask.assign(kIconSize * kIconSize, 1);
    }

    void Plot(int x, int y, uint32_t c) {
        if (x < 0 || y < 0 || x >= kIconSize || y >= kIconSize) return;
        image_.colours[y * kIconSize + x] = c;
        image_.mask[y * kIconSize + x] = 0;
    }

    void Box(int left, int top, int right, int bottom, uint32_t c) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) Plot(x, y, c);
    }

    // A disc of radius r around the centre of pixel (cx, cy) and its
    // neighbours (a half-pixel centre for even diameters).
    void Disc(double cx, double cy, double r, uint32_t c) {
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) Plot(x, y, c);
    }

    // A stroke of the given width from (x0, y0) to (x1, y1).
    void Stroke(double x0, double y0, double x1, double y1, double width, uint32_t c) {
        const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                const double px = x + 0.5 - x0, py = y + 0.5 - y0;
                const double t = std::clamp((px * dx + py * dy) / len2, 0.0, 1.0);
                if (std::hypot(px - t * dx, py - t * dy) <= width / 2) Plot(x, y, c);
            }
    }

    // Rows of '#' drawn in colour c, the top left at (left, top).
    void Art(int left, int top, std::initializer_list<std::string_view> rows, uint32_t c) {
        int y = top;
        for (std::string_view row : rows) {
            for (size_t x = 0; x < row.size(); ++x)
                if (row[x] == '#') Plot(left + static_cast<int>(x), y, c);
            ++y;
        }
    }

    MaskedImage Take() { return std::move(image_); }

private:
    MaskedImage image_;
};

// A round badge: a black rim around a disc of colour `fill`.
void Badge(Canvas& c, uint32_t fill) {
    c.Disc(16, 16, 15, kBlack);
    c.Disc(16, 16, 13.6, fill);
}

// A rounded speech bubble with its tail to the lower left.
void Bubble(Canvas& c) {
    c.Stroke(9, 22, 4, 30, 4.5, kBlack);
    c.Disc(17, 14, 13.5, kBlack);
    c.Stroke(9, 22, 5.5, 28, 2, kWhite);
    c.Disc(17, 14, 12.2, kWhite);
}

MaskedImage Stop() {
    Canvas c;
    Badge(c, kRed);
    c.Stroke(10, 10, 22, 22, 4, kWhite);
    c.Stroke(22, 10, 10, 22, 4, kWhite);
    return c.Take();
}

MaskedImage Exclamation() {
    Canvas c;
    Badge(c, kYellow);
    c.Box(14, 6, 18, 20, kBlack);
    c.Box(14, 22, 18, 26, kBlack);
    return c.Take();
}

MaskedImage Question() {
    Canvas c;
    Bubble(c);
    c.Art(11, 4,
          {"  ######  ", " ######## ", "###    ###", "###    ###", "       ###", "      ### ", "     ###  ",
           "    ###   ", "    ###   ", "          ", "    ###   ", "    ###   ", "    ###   "},
          kBlue);
    return c.Take();
}

MaskedImage Information() {
    Canvas c;
    Bubble(c);
    c.Box(15, 5, 19, 9, kBlue);
    c.Box(13, 11, 19, 13, kBlue);
    c.Box(15, 13, 19, 22, kBlue);
    c.Box(13, 22, 21, 24, kBlue);
    return c.Take();
}

MaskedImage Application() {
    Canvas c;
    c.Box(2, 4, 30, 28, kBlack);
    c.Box(3, 5, 29, 27, kWhite);
    c.Box(3, 5, 29, 9, kNavy);
    c.Box(4, 6, 7, 8, kGrey);
    c.Box(3, 9, 29, 10, kBlack);
    return c.Take();
}

}  // namespace

MaskedImage StockIconImage(int id) {
    switch (id) {
    case 32513: return Stop();
    case 32514: return Question();
    case 32515: return Exclamation();
    case 32516: return Information();
    default: return Application();
    }
}

}  // namespace win16::gdi
