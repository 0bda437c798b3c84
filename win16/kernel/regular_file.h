// Reading a file that lies on disk as an ordinary file, and only such a
// file: a FIFO, a directory or a device named where a file is expected is
// refused without being waited on, and what is read is copied into memory
// so that a file changed or cut short afterwards cannot reach the reader.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernel/unique_fd.h"

namespace win16::kernel {

class RegularFile {
public:
    // Empty when nothing is at `path`, or something other than a regular
    // file (links followed). Never blocks: a FIFO is not opened for reading.
    static std::optional<RegularFile> Open(const std::string& path);

    uint64_t Size() const { return static_cast<uint64_t>(opened_.st_size); }
    // Up to `max_bytes` from the start; empty when reading fails or the
    // file changes while it is read.
    std::optional<std::vector<uint8_t>> ReadStart(size_t max_bytes) const;
    // Whether the file still has the size and modification time it had
    // when it was opened (whatever name it has now).
    bool Unchanged() const;

private:
    RegularFile(kernel::UniqueFd fd, const struct stat& opened) : fd_(std::move(fd)), opened_(opened) {}
    kernel::UniqueFd fd_;
    struct stat opened_ {};
};

// The whole of a regular file of at most `max_bytes`; empty when there is
// none, it is larger, or it cannot be read whole.
std::optional<std::vector<uint8_t>> ReadBoundedFile(const std::string& path, size_t max_bytes);

}  // namespace win16::kernel
