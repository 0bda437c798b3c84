#include "kernel/file_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace win16::kernel {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kPage = 4096;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// How much to map for `capacity` bytes: a tail of half a huge page or more
// after the last whole one becomes one more (faulting it in small pages
// costs more than zeroing the rest of a huge one); a shorter tail stays in
// small pages.
size_t MappedSize(size_t capacity) {
    const size_t bytes = RoundUp(capacity, kPage);
    return bytes % kHugePage >= kHugePage / 2 ? RoundUp(bytes, kHugePage) : bytes;
}

// A mapping that starts on a huge page (the kernel only backs aligned
// stretches with them), advised for them. Null when there is no memory
// for it.
char* MapHugePages(size_t bytes) {
    const size_t slack = kHugePage;
    void* mapped = mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const size_t tail = start + bytes + slack - (aligned + bytes); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    char* memory = reinterpret_cast<char*>(aligned);
    // Only advice: without it the memory is the same, in small pages.
    madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

}  // namespace

void FileBufferRelease::operator()(char* memory) const {
    if (mapped > 0) {
        munmap(memory, mapped);
    } else {
        delete[] memory;
    }
}

FileBuffer::FileBuffer(std::string_view bytes) : FileBuffer(WithRoom(bytes.size())) {
    if (!bytes.empty()) std::memcpy(Data(), bytes.data(), bytes.size());
    size_ = bytes.size();
}

FileBuffer::FileBuffer(FileBuffer&& other) noexcept
    : memory_(std::move(other.memory_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

FileBuffer& FileBuffer::operator=(FileBuffer&& other) noexcept {
    memory_ = std::move(other.memory_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

FileBuffer FileBuffer::WithRoom(size_t capacity) {
    FileBuffer buffer;
    if (capacity >= kLargeFile) {
        const size_t mapped = MappedSize(capacity);
        if (char* memory = MapHugePages(mapped)) {
            buffer.memory_ = std::unique_ptr<char, FileBufferRelease>(memory, FileBufferRelease{mapped});
            buffer.capacity_ = mapped;
            return buffer;
        }
    }
    // Not new char[n](): that would zero it.
    buffer.memory_ = std::unique_ptr<char, FileBufferRelease>(new char[std::max<size_t>(capacity, 1)]);
    buffer.capacity_ = capacity;
    return buffer;
}

void FileBuffer::SetSize(size_t size) { size_ = std::min(size, capacity_); }

void FileBuffer::Grow(size_t capacity) {
    if (capacity <= capacity_) return;
    FileBuffer larger = WithRoom(capacity);
    if (size_ > 0) std::memcpy(larger.Data(), Data(), size_);
    larger.size_ = size_;
    *this = std::move(larger);
}

}  // namespace win16::kernel
