// A picture with a transparency mask, as icons and cursors have.
#pragma once

#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace win16::gdi {

struct MaskedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> colours;  // the XOR image, surface pixels, top-down
    std::vector<uint8_t> mask;      // the AND mask: 1 keeps the screen pixel
};

// Nearest-pixel resampling to another size.
MaskedImage ResampleImage(const MaskedImage& image, int width, int height);

}  // namespace win16::gdi
