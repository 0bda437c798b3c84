#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace rc {
namespace {

// Removes the temporary file unless it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    void Release() { path_.clear(); }

private:
    std::string path_;
};

class OutputStream {
public:
    explicit OutputStream(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
    ~OutputStream() {
        if (file_) std::fclose(file_);
    }
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Write(std::string_view data) { return std::fwrite(data.data(), 1, data.size(), file_) == data.size(); }
    bool Close() {
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_;
};

// A FIFO or a device is written to where it stands: renaming a file over
// it would replace the device node itself.
std::string WriteInPlace(const std::string& path, std::string_view contents) {
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    while (!contents.empty()) {
        const ssize_t n = write(fd, contents.data(), contents.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            close(fd);
            return std::strerror(error);
        }
        contents.remove_prefix(static_cast<size_t>(n));
    }
    return close(fd) == 0 ? std::string() : std::strerror(errno);
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view contents) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return std::strerror(EISDIR);
        return WriteInPlace(path, contents);
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    TemporaryFile temp(path + ".tmp" + std::to_string(getpid()));
    OutputStream out(temp.path());
    if (!out.IsOpen()) return std::strerror(errno);
    if (!out.Write(contents) || !out.Close()) return std::strerror(errno);
    if (std::rename(temp.path().c_str(), path.c_str()) != 0) return std::strerror(errno);
    temp.Release();
    return {};
}

}  // namespace rc
