// .ICO and .CUR files: a directory of images, each a DIB of twice the
// image's height holding the colours and then a 1-bit AND mask.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gdi/masked_image.h"

namespace win16::gdi {

struct IconFileImage {
    MaskedImage image;
    POINT hotspot{};  // cursors only
    int bits_per_pixel = 0;
};

// The image nearest `size` x `size`, among equals the one with the most
// colours up to 16 (what a 16-colour display shows best). Images that do
// not decode are passed over; nullopt when none does.
std::optional<IconFileImage> DecodeIconFile(std::span<const uint8_t> file, int size = 32);

}  // namespace win16::gdi
