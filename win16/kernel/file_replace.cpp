#include "kernel/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "kernel/user_dirs.h"

namespace win16::kernel {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closing can be where a delayed write error shows.
    bool Close() {
        if (fd_ < 0) return true;
        const int r = close(fd_);
        fd_ = -1;
        return r == 0;
    }

private:
    int fd_;
};

FileIdentity IdentityOf(const struct stat& info) {
    FileIdentity id;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.size = info.st_size;
    id.mtime_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    id.ctime_ns = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return id;
}

// From the start of the file, over whatever an earlier write left there.
bool WriteAll(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

int64_t Nanoseconds(clockid_t clock) {
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SleepNanoseconds(int64_t ns) {
    timespec left{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Temporary files are named ".NAME.<12 hex digits>.tmp" beside the file
// NAME they will replace.
std::string TemporaryPrefix(const std::string& path) { return "." + path.substr(path.rfind('/') + 1) + "."; }

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    constexpr size_t kDigits = 12;
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() != prefix.size() + kDigits + kSuffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(kSuffix))
        return false;
    for (const char c : name.substr(prefix.size(), kDigits))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A temporary file of ours is locked for as long as its replacement is
// under way; one that nobody holds was left by a replacement that was cut
// short (a kill, a crash) and is removed.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string dir = ParentDirectory(path);
    const std::string prefix = TemporaryPrefix(path);
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = readdir(listing)) {
        if (!IsTemporaryName(entry->d_name, prefix)) continue;
        const std::string candidate = dir + "/" + entry->d_name;
        FileDescriptor fd(open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!fd.Valid() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
            continue;
        if (flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) unlink(candidate.c_str());
    }
    closedir(listing);
}

// A new file beside `path` that nobody else has, created with the mode the
// umask gives and locked as under way.
std::pair<std::string, int> CreateTemporaryBeside(const std::string& path) {
    static std::mt19937_64 random{std::random_device{}()};
    const std::string stem = ParentDirectory(path) + "/" + TemporaryPrefix(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        std::string candidate = stem + digits + ".tmp";
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            flock(fd, LOCK_EX | LOCK_NB);
            return {std::move(candidate), fd};
        }
        if (errno != EEXIST) break;
    }
    return {std::string(), -1};
}

// The file that a write to `path` should replace: a link's target.
std::string ResolveTarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;
    std::string target(real);
    std::free(real);
    return target;
}

void SyncDirectory(const std::string& dir) {
    FileDescriptor fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) fsync(fd.Get());
}

// The most a file of this process may hold (a limit set with ulimit -f):
// asking for more would end the process with SIGXFSZ.
size_t FileSizeLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return IdentityOf(info);
}

// Without blocking: a FIFO where the file should be must not hold the
// program in open(); what is not a regular file is then refused.
std::optional<FileContents> ReadWholeFile(const std::string& path) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd.Valid() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    FileContents contents;
    contents.identity = IdentityOf(info);
    // A byte of room more than its size: the read that finds the end finds
    // it without moving what was read.
    FileBuffer& bytes = contents.bytes;
    bytes = FileBuffer::WithRoom(static_cast<size_t>(info.st_size) + 1);
    while (true) {
        if (bytes.Size() == bytes.Capacity()) bytes.Grow(bytes.Size() + bytes.Size() / 2 + 4096);  // it grew meanwhile
        const ssize_t n = read(fd.Get(), bytes.Data() + bytes.Size(), bytes.Capacity() - bytes.Size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.SetSize(bytes.Size() + static_cast<size_t>(n));
    }
    return contents;
}

// How long a file has been seen to hold still: by its own times (the file
// system's clock, as the times were set), or by having looked the same
// since `seen_at` (when those times lie in the future).
SettledFile ReadSettledFile(const std::string& path, int settle_ms, int limit_ms) {
    const int64_t kSettle = int64_t{settle_ms} * 1000000;
    const int64_t give_up = Nanoseconds(CLOCK_MONOTONIC) + int64_t{limit_ms} * 1000000;
    std::optional<FileIdentity> seen;
    int64_t seen_at = 0;
    while (true) {
        const std::optional<FileIdentity> now = IdentifyFile(path);
        if (!now) return {};
        const int64_t at = Nanoseconds(CLOCK_MONOTONIC);
        if (seen != now) {
            seen = now;
            seen_at = at;
        }
        const int64_t age = Nanoseconds(CLOCK_REALTIME) - std::max(now->mtime_ns, now->ctime_ns);
        const int64_t still_for = std::max(std::min(age, kSettle), at - seen_at);
        if (still_for >= kSettle) {
            std::optional<FileContents> contents = ReadWholeFile(path);
            if (contents && contents->identity == *now && IdentifyFile(path) == contents->identity)
                return {SettledFile::State::kWhole, std::move(*contents)};
            // Changed while it was read: it is being written after all.
        }
        const int64_t wait = std::max<int64_t>(kSettle - still_for, 1000000);
        if (at + wait > give_up) return {SettledFile::State::kUnsettled, {}};
        SleepNanoseconds(wait);
    }
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    return (info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

FileReplacement::FileReplacement(std::string target, std::string temp_path, int fd)
    : target_(std::move(target)), temp_path_(std::move(temp_path)), fd_(fd) {}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)),
      temp_path_(std::exchange(other.temp_path_, std::string())),
      fd_(std::exchange(other.fd_, -1)),
      reserved_(other.reserved_) {}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
    if (this != &other) {
        Discard();
        target_ = std::move(other.target_);
        temp_path_ = std::exchange(other.temp_path_, std::string());
        fd_ = std::exchange(other.fd_, -1);
        reserved_ = other.reserved_;
    }
    return *this;
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_path_.empty()) unlink(temp_path_.c_str());
    temp_path_.clear();
}

std::optional<FileReplacement> FileReplacement::Begin(const std::string& requested) {
    std::string path = ResolveTarget(requested);
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || IsReadOnlyFile(path))) return std::nullopt;
    RemoveStaleTemporaries(path);
    auto [temp_path, fd] = CreateTemporaryBeside(path);
    if (fd < 0) return std::nullopt;
    FileReplacement replacement(std::move(path), std::move(temp_path), fd);
    if (exists) {
        // The new file takes the old one's place in every respect it can.
        if (fchmod(fd, old.st_mode & 07777) != 0) return std::nullopt;
        // Best effort: root editing a user's file leaves it the user's.
        if (geteuid() == 0) (void)!fchown(fd, old.st_uid, old.st_gid);
    }
    return replacement;
}

bool FileReplacement::Reserve(size_t bytes) {
    if (bytes <= reserved_) return true;
    if (fd_ < 0 || bytes > FileSizeLimit()) return false;
    // Room to grow a little, so that a burst of small writes does not ask
    // for more every time.
    const size_t roomy = std::min(bytes + std::min<size_t>(bytes / 8 + 512, 64 * 1024), FileSizeLimit());
    for (const size_t size : {roomy, bytes}) {
        if (posix_fallocate(fd_, 0, static_cast<off_t>(size)) == 0) {
            reserved_ = size;
            return true;
        }
    }
    return false;
}

bool FileReplacement::Write(std::string_view bytes) {
    const bool ok = fd_ >= 0 && Reserve(bytes.size()) && WriteAll(fd_, bytes) &&
                    ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0 && fsync(fd_) == 0;
    if (!ok) Discard();
    return ok;
}

std::optional<FileIdentity> FileReplacement::Install() {
    // A handle on the new file that outlives the name: its identity is read
    // from it after the rename (which sets its change time), whatever name
    // points where by then.
    FileDescriptor written(fd_ >= 0 ? open(temp_path_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1);
    // Closing can be where a delayed write error shows.
    const bool closed = fd_ >= 0 && close(std::exchange(fd_, -1)) == 0;
    if (!written.Valid() || !closed || rename(temp_path_.c_str(), target_.c_str()) != 0) {
        Discard();
        return std::nullopt;
    }
    temp_path_.clear();
    struct stat info {};
    const bool known = fstat(written.Get(), &info) == 0;
    SyncDirectory(ParentDirectory(target_));
    if (!known) return std::nullopt;
    return IdentityOf(info);
}

std::optional<FileIdentity> FileReplacement::Commit(std::string_view bytes) {
    if (!Write(bytes)) return std::nullopt;
    return Install();
}

}  // namespace win16::kernel
