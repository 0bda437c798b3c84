// Builds RIFF WAVE images for the tests, sound or damaged, chunk by chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mmsystem/pcm_format.h"

namespace sound_test {

using Bytes = std::vector<std::byte>;
using win16::mmsystem::PcmFormat;

inline void Put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<std::byte>(v & 0xFF));
    out.push_back(static_cast<std::byte>(v >> 8));
}

inline void Put32(Bytes& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

inline void PutTag(Bytes& out, const std::string& tag) {
    for (char c : tag) out.push_back(static_cast<std::byte>(c));
}

// A chunk with its stated size (normally the body's) and the pad byte that
// follows an odd body.
inline void PutChunk(Bytes& out, const std::string& tag, const Bytes& body, int64_t stated = -1) {
    PutTag(out, tag);
    Put32(out, stated < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(stated));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) out.push_back(std::byte{0});
}

inline Bytes FmtBody(const PcmFormat& f, uint16_t tag = 1) {
    Bytes body;
    Put16(body, tag);
    Put16(body, f.channels);
    Put32(body, f.rate);
    Put32(body, f.rate * f.channels * (f.bits / 8));
    Put16(body, static_cast<uint16_t>(f.channels * (f.bits / 8)));
    Put16(body, f.bits);
    return body;
}

// The extensible form; `pcm` false gives the IEEE float sub-format.
inline Bytes ExtensibleFmtBody(const PcmFormat& f, bool pcm = true) {
    Bytes body = FmtBody(f, 0xFFFE);
    Put16(body, 22);
    Put16(body, f.bits);
    Put32(body, f.channels == 2 ? 3 : 4);
    Put32(body, pcm ? 1 : 3);
    for (uint8_t b : {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        body.push_back(static_cast<std::byte>(b));
    return body;
}

// "RIFF" size "WAVE" followed by `chunks`.
inline Bytes Riff(const Bytes& chunks, int64_t stated = -1) {
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, stated < 0 ? static_cast<uint32_t>(chunks.size() + 4) : static_cast<uint32_t>(stated));
    PutTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

inline Bytes Samples(std::initializer_list<uint8_t> values) {
    Bytes out;
    for (uint8_t v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

// A ramp of `frames` frames, different in every sound that `seed` names.
inline Bytes Ramp(const PcmFormat& f, size_t frames, uint8_t seed) {
    Bytes out;
    for (size_t i = 0; i < frames * f.FrameBytes(); i++) out.push_back(static_cast<std::byte>((i * 7 + seed) & 0xFF));
    return out;
}

// A plain, sound WAVE file.
inline Bytes Wave(const PcmFormat& f, const Bytes& samples) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", FmtBody(f));
    PutChunk(chunks, "data", samples);
    return Riff(chunks);
}

}  // namespace sound_test
