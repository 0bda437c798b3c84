// The profile files a program uses, parsed once and kept in memory while
// they stay as they are on disk: a file is read again only when its
// identity (inode, size, times) changes, so a change made by another
// program is seen at the next call. Every change is on disk before the
// call that made it returns.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "kernel/file_replace.h"
#include "kernel/profile_document.h"

namespace win16::kernel {

class ProfileStore {
public:
    // Calls `reader` with the document of the file at `path` (empty when
    // there is no readable file).
    void Read(const std::string& path, const std::function<void(const ProfileDocument&)>& reader);

    // Applies `edit` to the document read from `read_from` and, if it
    // changed it, writes the whole result to `write_to`. False when the
    // write failed; nothing in memory or on disk changes then. An edit that
    // changes nothing still fails for a file that cannot be written.
    bool Update(const std::string& read_from, const std::string& write_to,
                const std::function<bool(ProfileDocument&)>& edit);

    // Drops every cached file.
    void Clear();

    static ProfileStore& Instance();

private:
    struct Entry {
        std::optional<FileIdentity> identity;  // empty: no file was there
        ProfileDocument document;
    };

    // The current document of `path`, read again when the file changed.
    const ProfileDocument& Current(const std::string& path);

    std::mutex mutex_;
    std::map<std::string, Entry> files_;
};

}  // namespace win16::kernel
