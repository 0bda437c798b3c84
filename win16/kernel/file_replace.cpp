#include "kernel/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>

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

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A new file beside `path` that nobody else has, created with the mode the
// umask gives.
struct TemporaryFile {
    std::string path;
    int fd = -1;
};

TemporaryFile CreateTemporaryBeside(const std::string& path) {
    static std::mt19937_64 random{std::random_device{}()};
    const std::string dir = ParentDirectory(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, ".%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        std::string candidate = dir + "/." + base + suffix + ".tmp";
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {std::move(candidate), fd};
        if (errno != EEXIST) break;
    }
    return {};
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

void SyncPath(const std::string& path, int flags) {
    FileDescriptor fd(open(path.c_str(), flags | O_CLOEXEC));
    if (fd.Valid()) fsync(fd.Get());
}

// A program writes a hundred keys in a row, and a flush to the disk for each
// would cost more than all the rest. Each replacement is complete on its own
// (written in full, then renamed over the old file, which the file system
// orders after the data); making it durable follows here, off the
// program's thread, once per file however many writes came meanwhile.
class DurabilityWorker {
public:
    ~DurabilityWorker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Enqueue(const std::string& path) {
        std::lock_guard lock(mutex_);
        pending_.insert(path);
        ++enqueued_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_all();
    }

    void Flush() {
        std::unique_lock lock(mutex_);
        flushing_ = true;
        wake_.notify_all();
        idle_.wait(lock, [this] { return pending_.empty() && !syncing_; });
        flushing_ = false;
    }

private:
    // A burst of writes is synced once, when it is over.
    void WaitForQuiet(std::unique_lock<std::mutex>& lock) {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 250ms;
        uint64_t seen = enqueued_;
        while (!stopping_ && !flushing_ && std::chrono::steady_clock::now() < deadline) {
            wake_.wait_for(lock, 20ms);
            if (enqueued_ == seen) break;
            seen = enqueued_;
        }
    }

    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (pending_.empty() && stopping_) return;
            WaitForQuiet(lock);
            std::set<std::string> batch;
            batch.swap(pending_);
            syncing_ = true;
            lock.unlock();
            for (const std::string& path : batch) {
                SyncPath(path, O_RDONLY);
                SyncPath(ParentDirectory(path), O_RDONLY | O_DIRECTORY);
            }
            lock.lock();
            syncing_ = false;
            idle_.notify_all();
            if (pending_.empty() && stopping_) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::set<std::string> pending_;
    uint64_t enqueued_ = 0;
    bool syncing_ = false;
    bool flushing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

DurabilityWorker& Durability() {
    static DurabilityWorker worker;
    return worker;
}

}  // namespace

void FlushReplacedFiles() { Durability().Flush(); }

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return IdentityOf(info);
}

std::optional<FileContents> ReadWholeFile(const std::string& path) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.Valid() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    FileContents contents;
    contents.identity = IdentityOf(info);
    contents.bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (true) {
        if (done == contents.bytes.size()) contents.bytes.resize(done + 4096);  // it grew meanwhile
        const ssize_t n = read(fd.Get(), contents.bytes.data() + done, contents.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    contents.bytes.resize(done);
    return contents;
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    return (info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

std::optional<FileIdentity> ReplaceFile(const std::string& requested, std::string_view bytes) {
    const std::string path = ResolveTarget(requested);
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || IsReadOnlyFile(path))) return std::nullopt;

    TemporaryFile temp = CreateTemporaryBeside(path);
    FileDescriptor fd(temp.fd);
    if (!fd.Valid()) return std::nullopt;
    bool ok = true;
    if (exists) {
        // The new file takes the old one's place in every respect it can.
        ok = fchmod(fd.Get(), old.st_mode & 07777) == 0;
        // Best effort: root editing a user's file leaves it the user's.
        if (geteuid() == 0) (void)!fchown(fd.Get(), old.st_uid, old.st_gid);
    }
    ok = ok && WriteAll(fd.Get(), bytes);
    ok = fd.Close() && ok;
    if (!ok || rename(temp.path.c_str(), path.c_str()) != 0) {
        unlink(temp.path.c_str());
        return std::nullopt;
    }
    Durability().Enqueue(path);
    return IdentifyFile(path);
}

}  // namespace win16::kernel
