// The profile files a program uses, parsed once and kept in memory while
// they stay as they are on disk: a file is read again only when its
// identity (inode, size, times) changes, so a change made by another
// program is seen at the next call.
//
// Writes change the document in memory at once, so a later read sees them,
// and reach the disk together as one new file when the burst of calls is
// over (WritePendingProfiles: before the program waits for its next
// message, before a sound starts that may block it, and before it ends). A file that another program changed
// meanwhile is read again and this program's writes are made over it.
//
// A file that another program is still writing is never taken as the
// truth: it is read once it has held still (ReadSettledFile), and until
// then the document read before stands and the writes wait. The new file
// replaces the old one only if nobody changed the old one while the new
// one was being written.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kernel/file_replace.h"
#include "kernel/profile_document.h"
#include "kernel/profile_location.h"

namespace win16::kernel {

// One write call's change to a document.
struct ProfileEdit {
    enum class Kind { kSet, kRemoveKey, kRemoveSection };
    Kind kind = Kind::kSet;
    std::string section, key, value;

    // Whether it changed the document.
    bool ApplyTo(ProfileDocument& document) const;
};

class ProfileStore {
public:
    ~ProfileStore();

    // Calls `reader` with the document of the file (empty when there is no
    // readable file), this program's writes included.
    void Read(const ProfilePaths& paths, const std::function<void(const ProfileDocument&)>& reader);

    // Makes `edit` to the file. False when the file cannot be written, or
    // the disk has no room for it; nothing in memory or on disk changes
    // then. An edit that changes nothing still fails for such a file.
    bool Update(const ProfilePaths& paths, const ProfileEdit& edit);

    // Puts every file changed since the last call on the disk, each as one
    // replacement. A file that cannot be written keeps its changes in
    // memory; the next write to it tries again.
    void WritePending();

    // Writes what is pending, then drops every cached file.
    void Clear();

    static ProfileStore& Instance();

private:
    struct Entry {
        std::string source;                     // the file the document was read from
        std::optional<FileIdentity> identity;   // its state then; empty: no file was there
        ProfileDocument document;
        std::vector<ProfileEdit> edits;         // made since the file was last written
        bool changed = false;                   // whether they changed the document
        bool seed = false;                      // a user copy to make even when unchanged
        bool pending = false;                   // written to since the last WritePending
        int64_t unsettled_until = 0;            // monotonic ns: not waited for again before
        std::optional<FileReplacement> replacement;
    };

    // The document of the file that `paths` name, read again when the
    // file changed on disk.
    Entry& Current(const ProfilePaths& paths);
    // False when the file is still being written: the entry stays as it was.
    static bool Reload(Entry& entry, const std::string& path);
    static ProfileDocument WithEdits(const Entry& entry, SettledFile& file, bool& changed);
    static bool LostWhatItHeld(const ProfileDocument& before, const ProfileDocument& now);
    static bool IsUnchangedOnDisk(const Entry& entry);
    // False when the file could not be written yet and stays pending.
    static bool WriteOut(const std::string& path, Entry& entry);
    void WritePendingLocked();

    std::mutex mutex_;
    std::map<std::string, Entry> files_;  // by the path written to
    // Set under the lock; read without it by the wait that finds nothing
    // written, which is most of them.
    std::atomic<bool> any_pending_ = false;
};

// ProfileStore::Instance().WritePending(): the end of a burst of writes.
void WritePendingProfiles();

}  // namespace win16::kernel
