// A file mapped read-only into memory, so that a sound of any size is read
// page by page as it plays rather than loaded whole.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace win16::mmsystem {

class MappedFile {
public:
    // Null when the file cannot be opened or mapped (missing, a directory,
    // empty).
    static std::unique_ptr<MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::byte> bytes() const { return {static_cast<const std::byte*>(address_), size_}; }

private:
    MappedFile(void* address, size_t size) : address_(address), size_(size) {}
    void* address_;
    size_t size_;
};

}  // namespace win16::mmsystem
