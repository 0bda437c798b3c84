#include "output_file.h"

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

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view contents) {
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
