// Any bytes as a WAVE file: parsing must never read outside them, and what
// it accepts must play (be scaled and converted) without a fault.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mmsystem/pcm_convert.h"
#include "mmsystem/sound.h"
#include "mmsystem/wave_file.h"

namespace {

using win16::mmsystem::PcmFormat;

void Play(const win16::mmsystem::Sound& sound, uint32_t level) {
    std::vector<std::byte> out;
    // A bounded prefix keeps each input fast; the parser saw all of it.
    const auto head = sound.samples.first(std::min<size_t>(sound.samples.size(), 4096));
    win16::mmsystem::ScaleByVolume(sound.format, head, level, out);
    const PcmFormat device{static_cast<uint16_t>(3 - sound.format.channels), 22050,
                           static_cast<uint16_t>(sound.format.bits == 8 ? 16 : 8)};
    win16::mmsystem::PcmConverter convert(sound.format, device);
    convert.Convert(head, out);
    convert.Finish(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that a sanitizer sees a read past it.
    const std::vector<std::byte> file(reinterpret_cast<const std::byte*>(data),
                                      reinterpret_cast<const std::byte*>(data) + size);
    const auto layout = win16::mmsystem::ParseWave(file);
    if (layout && (layout->data_offset > size || layout->data_bytes > size - layout->data_offset ||
                   layout->data_bytes % layout->format.FrameBytes() != 0 || layout->data_bytes == 0))
        std::abort();
    if (size < 12) return 0;
    const auto sound = win16::mmsystem::LoadSoundImage(file.data(), file.size(), false);
    if (sound.operator bool() != layout.has_value()) std::abort();
    if (sound) Play(*sound, size > 20 ? static_cast<uint32_t>(data[size / 2] * 0x01010101u) : 0xFFFFFFFFu);
    return 0;
}
