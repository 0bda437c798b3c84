// Memory for a file's bytes that the read itself fills. A std::string or
// vector of the file's size would write zeros over it first, and a large
// file's fresh memory costs more in page faults than its read: a buffer of
// a megabyte or more lies in memory advised for huge pages, so that a
// ten-megabyte file is a handful of faults instead of thousands.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace win16::kernel {

// Frees a FileBuffer's memory.
struct FileBufferRelease {
    size_t mapped = 0;  // bytes mapped; zero for memory from new[]
    void operator()(char* memory) const;
};

class FileBuffer {
public:
    FileBuffer() = default;
    // A copy of `bytes`.
    explicit FileBuffer(std::string_view bytes);
    // Room for `capacity` bytes, none of them used yet; their contents are
    // whatever the memory held.
    static FileBuffer WithRoom(size_t capacity);

    // One moved from is empty.
    FileBuffer(FileBuffer&& other) noexcept;
    FileBuffer& operator=(FileBuffer&& other) noexcept;

    char* Data() { return memory_.get(); }
    const char* Data() const { return memory_.get(); }
    size_t Size() const { return size_; }
    size_t Capacity() const { return capacity_; }
    std::string_view View() const { return {memory_.get(), size_}; }

    // How many bytes are used, at most the capacity.
    void SetSize(size_t size);
    // More room, the bytes used kept.
    void Grow(size_t capacity);

    // The size from which a buffer lies in huge-page memory.
    static constexpr size_t kLargeFile = size_t{1} << 20;

private:
    std::unique_ptr<char, FileBufferRelease> memory_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace win16::kernel
