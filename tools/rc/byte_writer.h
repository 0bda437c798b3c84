// Little-endian binary data, as Windows 3.x resources are laid out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace rc {

class ByteWriter {
public:
    void Byte(uint8_t v) { bytes_.push_back(v); }
    void Word(uint16_t v) {
        Byte(static_cast<uint8_t>(v & 0xFF));
        Byte(static_cast<uint8_t>(v >> 8));
    }
    void Dword(uint32_t v) {
        Word(static_cast<uint16_t>(v & 0xFFFF));
        Word(static_cast<uint16_t>(v >> 16));
    }
    void Bytes(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    // A zero-terminated string.
    void CString(std::string_view s) {
        Bytes(s);
        Byte(0);
    }

    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace rc
