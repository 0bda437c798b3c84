#include "gdi/pattern.h"

#include "gdi/color.h"

namespace win16::gdi {

RealizedPattern SolidPattern(uint32_t pixel) {
    RealizedPattern p;
    p.pixels.fill(pixel);
    p.empty = false;
    return p;
}

RealizedPattern RealizeBrush(const BrushObject* brush, const DcState& state, const DrawTarget& target) {
    if (!brush || brush->brush_kind == BrushKind::Null) return RealizedPattern{};
    RealizedPattern p;
    p.empty = false;
    p.origin = state.brush_org;
    const uint32_t fore = TargetPixel(target, brush->brush_kind == BrushKind::Hatched ? brush->log.lbColor
                                                                                       : state.text_color);
    const uint32_t back = TargetPixel(target, state.bk_color);
    switch (brush->brush_kind) {
    case BrushKind::Solid:
        p.pixels.fill(TargetPixel(target, brush->log.lbColor));
        break;
    case BrushKind::Hatched:
        for (size_t i = 0; i < 64; ++i) p.pixels[i] = brush->pattern[i] == kWhitePixel ? fore : back;
        break;
    case BrushKind::TwoColourPattern:
        for (size_t i = 0; i < 64; ++i) p.pixels[i] = brush->pattern[i] == kBlackPixel ? fore : back;
        break;
    case BrushKind::Pattern:
        for (size_t i = 0; i < 64; ++i)
            p.pixels[i] = target.mono ? NearestMonoPixel(brush->pattern[i]) : brush->pattern[i];
        break;
    case BrushKind::Null:
        break;
    }
    return p;
}

RealizedPattern RealizeBrush(HBRUSH brush, const DcState& state, const DrawTarget& target) {
    return RealizeBrush(Objects().Find<BrushObject>(brush), state, target);
}

}  // namespace win16::gdi
