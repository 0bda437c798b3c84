// Little-endian reads from untrusted bytes: every read is checked, and a
// failed one leaves the reader failed, so that parsers test once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace win16::kernel {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data, size_t offset = 0) : data_(data), pos_(offset) {
        if (offset > data.size()) ok_ = false;
    }

    uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    void Skip(size_t n) {
        if (!Has(n)) ok_ = false;
        else pos_ += n;
    }

    void Seek(size_t offset) {
        if (offset > data_.size()) ok_ = false;
        else pos_ = offset;
    }

    bool Ok() const { return ok_; }
    size_t Position() const { return pos_; }
    bool Has(size_t n) const { return ok_ && pos_ <= data_.size() && data_.size() - pos_ >= n; }

private:
    uint64_t Take(size_t n) {
        if (!Has(n)) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    std::span<const uint8_t> data_;
    size_t pos_;
    bool ok_ = true;
};

}  // namespace win16::kernel
