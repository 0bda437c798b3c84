// Reading a whole file, and replacing one so that a crash or a full disk
// never leaves half of it: the new bytes go to a temporary file in the same
// directory, which is synced to the disk and renamed over the old one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/file_buffer.h"

namespace win16::kernel {

// What tells one state of a file from another without reading it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtime_ns = 0;
    int64_t ctime_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of a regular file (following links); empty when there is
// none at `path`.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

struct FileContents {
    FileBuffer bytes;
    FileIdentity identity;
};
// The whole of a regular file; empty when it cannot be read.
std::optional<FileContents> ReadWholeFile(const std::string& path);

// A file read only once it has held still: another program that writes it
// in place (truncates it, then writes) must not be read halfway. A file
// counts as whole when it has not changed for kSettleTime, and as
// unsettled when it keeps changing for longer than kSettleLimit.
struct SettledFile {
    enum class State { kWhole, kMissing, kUnsettled };
    State state = State::kMissing;
    FileContents contents;  // kWhole only
};
constexpr int kSettleTimeMs = 50;
constexpr int kSettleLimitMs = 500;
SettledFile ReadSettledFile(const std::string& path, int settle_ms = kSettleTimeMs, int limit_ms = kSettleLimitMs);

// Whether a file may be written: a file without any write permission is
// read-only even for root, as a DOS read-only attribute is.
bool IsReadOnlyFile(const std::string& path);

// The replacement of one file being prepared: a temporary file beside it,
// renamed over it at Commit, so that a crash or a full disk never leaves
// half of it. Dropped without a Commit, it leaves the old file as it was.
class FileReplacement {
public:
    // Fails when the file at `path` (through a symbolic link, its target)
    // could not be replaced: it is read-only, something other than a
    // regular file stands there, or the directory is missing or unwritable.
    // Temporary files that earlier replacements of ours left there when
    // they were cut short are removed first.
    static std::optional<FileReplacement> Begin(const std::string& path);

    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&& other) noexcept;
    ~FileReplacement();

    // Makes room for a file of `bytes` bytes, so that a Commit of that size
    // cannot run out of disk; false when there is none.
    bool Reserve(size_t bytes);

    // Writes `bytes` to the new file and puts them on the disk, in place
    // of what an earlier Write gave it. False when that fails; the
    // replacement is over then.
    bool Write(std::string_view bytes);

    // Renames the new file over the old one. On success the identity of
    // the file written, taken from the file itself: another program's
    // file renamed into place a moment later is not taken for it. Ends the
    // replacement either way.
    std::optional<FileIdentity> Install();

    // Write, then Install.
    std::optional<FileIdentity> Commit(std::string_view bytes);

private:
    FileReplacement(std::string target, std::string temp_path, int fd);
    void Discard();

    std::string target_;
    std::string temp_path_;
    int fd_ = -1;
    size_t reserved_ = 0;
};

}  // namespace win16::kernel
