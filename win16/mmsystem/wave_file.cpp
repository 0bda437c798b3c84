#include "mmsystem/wave_file.h"

#include <array>
#include <cstring>

namespace win16::mmsystem {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kPlainFmtBytes = 16;
// 16 plain bytes, cbSize, valid bits, channel mask, then the sub-format GUID.
constexpr size_t kExtensibleFmtBytes = 40;
constexpr size_t kSubFormatOffset = 24;
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 384000;

// KSDATAFORMAT_SUBTYPE_PCM as it lies in a file.
constexpr std::array<uint8_t, 16> kPcmSubFormat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Le16(const std::byte* p) {
    return static_cast<uint16_t>(std::to_integer<uint16_t>(p[0]) | (std::to_integer<uint16_t>(p[1]) << 8));
}

uint32_t Le32(const std::byte* p) { return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16); }

bool HasTag(const std::byte* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

std::optional<PcmFormat> ParseFmt(std::span<const std::byte> body) {
    if (body.size() < kPlainFmtBytes) return std::nullopt;
    const uint16_t tag = Le16(&body[0]);
    if (tag == kFormatExtensible) {
        if (body.size() < kExtensibleFmtBytes) return std::nullopt;
        if (std::memcmp(&body[kSubFormatOffset], kPcmSubFormat.data(), kPcmSubFormat.size()) != 0)
            return std::nullopt;
    } else if (tag != kFormatPcm) {
        return std::nullopt;
    }
    PcmFormat format;
    format.channels = Le16(&body[2]);
    format.rate = Le32(&body[4]);
    format.bits = Le16(&body[14]);
    if (format.channels != 1 && format.channels != 2) return std::nullopt;
    if (format.bits != 8 && format.bits != 16) return std::nullopt;
    if (format.rate < kMinRate || format.rate > kMaxRate) return std::nullopt;
    return format;
}

struct DataSpan {
    size_t offset;
    size_t bytes;
};

}  // namespace

uint64_t StatedRiffLength(std::span<const std::byte, 12> header) {
    if (!HasTag(&header[0], "RIFF") || !HasTag(&header[8], "WAVE")) return 0;
    return kChunkHeaderBytes + static_cast<uint64_t>(Le32(&header[4]));
}

std::optional<WaveLayout> ParseWave(std::span<const std::byte> file) {
    constexpr size_t kRiffHeaderBytes = 12;
    if (file.size() < kRiffHeaderBytes) return std::nullopt;
    if (StatedRiffLength(file.first<kRiffHeaderBytes>()) == 0) return std::nullopt;

    std::optional<PcmFormat> format;
    std::optional<DataSpan> data;
    size_t pos = kRiffHeaderBytes;
    // Sizes are compared against what is left, never added to `pos` blindly,
    // so that a stated size of 4 GB cannot wrap around.
    while (file.size() - pos >= kChunkHeaderBytes && !(format && data)) {
        const std::byte* header = &file[pos];
        const size_t left = file.size() - pos - kChunkHeaderBytes;
        const uint32_t stated = Le32(header + 4);
        const size_t body = pos + kChunkHeaderBytes;
        if (HasTag(header, "data")) {
            if (!data) data = DataSpan{body, stated <= left ? stated : left};
            if (stated >= left) break;  // the file ends inside the samples
        } else if (stated > left) {
            return std::nullopt;  // any other chunk must be whole
        } else if (HasTag(header, "fmt ") && !format) {
            format = ParseFmt(file.subspan(body, stated));
            if (!format) return std::nullopt;
        }
        pos = body + stated;
        if (stated % 2 == 1) pos += (pos < file.size()) ? 1 : 0;
    }
    if (!format || !data) return std::nullopt;
    const size_t frame = format->FrameBytes();
    WaveLayout layout{*format, data->offset, data->bytes / frame * frame};
    if (layout.data_bytes == 0) return std::nullopt;
    return layout;
}

}  // namespace win16::mmsystem
