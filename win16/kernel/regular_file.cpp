#include "kernel/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace win16::kernel {
namespace {

bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

std::optional<RegularFile> RegularFile::Open(const std::string& path) {
    // Looked at before it is opened: opening a device can act on it, and a
    // FIFO would wait for a writer.
    struct stat named {};
    if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
    kernel::UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    // Checked again on what was opened, in case the name was swapped between.
    if (!fd.Valid() || fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return std::nullopt;
    return RegularFile(std::move(fd), opened);
}

std::optional<std::vector<uint8_t>> RegularFile::ReadStart(size_t max_bytes) const {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(Size(), max_bytes)));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd_.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;  // an error, or cut short meanwhile
        done += static_cast<size_t>(n);
    }
    if (!Unchanged()) return std::nullopt;
    return bytes;
}

bool RegularFile::Unchanged() const {
    struct stat now {};
    return fstat(fd_.Get(), &now) == 0 && SameState(now, opened_);
}

std::optional<std::vector<uint8_t>> ReadBoundedFile(const std::string& path, size_t max_bytes) {
    const std::optional<RegularFile> file = RegularFile::Open(path);
    if (!file || file->Size() > max_bytes) return std::nullopt;
    return file->ReadStart(max_bytes);
}

}  // namespace win16::kernel
