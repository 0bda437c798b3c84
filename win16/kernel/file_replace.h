// Reading a whole file, and replacing one so that a crash or a full disk
// never leaves half of it: the new bytes go to a temporary file in the same
// directory, which is renamed over the old one; the new file is then synced
// to the disk in the background.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    std::string bytes;
    FileIdentity identity;
};
// The whole of a regular file; empty when it cannot be read.
std::optional<FileContents> ReadWholeFile(const std::string& path);

// Whether a file may be written: a file without any write permission is
// read-only even for root, as a DOS read-only attribute is.
bool IsReadOnlyFile(const std::string& path);

// Replaces the file at `path` (through a symbolic link, its target) by
// `bytes`. Fails, leaving the old file as it was, when the file is
// read-only, something other than a regular file stands there, the
// directory is missing or unwritable, or the disk is full. On success the
// new file's identity.
std::optional<FileIdentity> ReplaceFile(const std::string& path, std::string_view bytes);

// Waits until every file replaced so far is on the disk.
void FlushReplacedFiles();

}  // namespace win16::kernel
