#include "gdi/font_rasterizer.h"

namespace win16::gdi {
namespace {

struct RasterizerSlot {
    std::unique_ptr<FontRasterizer> rasterizer;
    RasterizerMaker host = nullptr;
    unsigned generation = 1;
};

RasterizerSlot& Slot() {
    static RasterizerSlot slot;
    return slot;
}

}  // namespace

FontRasterizer& ActiveRasterizer() {
    RasterizerSlot& s = Slot();
    if (!s.rasterizer && s.host != nullptr) s.rasterizer = s.host();
    if (!s.rasterizer) s.rasterizer = CreateBoxRasterizer();
    return *s.rasterizer;
}

void SetFontRasterizer(std::unique_ptr<FontRasterizer> rasterizer) {
    RasterizerSlot& s = Slot();
    s.rasterizer = std::move(rasterizer);
    ++s.generation;
}

void SetHostRasterizer(RasterizerMaker maker) {
    RasterizerSlot& s = Slot();
    s.host = maker;
    s.rasterizer.reset();
    ++s.generation;
}

unsigned RasterizerGeneration() { return Slot().generation; }

}  // namespace win16::gdi
