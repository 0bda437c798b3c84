#include "kernel/profile_store.h"

#include <unistd.h>

#include "kernel/user_dirs.h"

namespace win16::kernel {
namespace {

// A program uses a handful of profile files; a runaway one that names
// thousands must not keep them all in memory.
constexpr size_t kMaxCachedFiles = 32;

// Whether writing a file at `path` could succeed, checked without writing.
bool CouldWrite(const std::string& path) {
    if (IsReadOnlyFile(path)) return false;
    if (IdentifyFile(path)) return true;
    return access(ParentDirectory(path).c_str(), W_OK) == 0 && access(path.c_str(), F_OK) != 0;
}

}  // namespace

ProfileStore& ProfileStore::Instance() {
    static ProfileStore store;
    return store;
}

const ProfileDocument& ProfileStore::Current(const std::string& path) {
    const std::optional<FileIdentity> identity = IdentifyFile(path);
    auto it = files_.find(path);
    if (it != files_.end() && it->second.identity == identity) return it->second.document;
    if (it == files_.end() && files_.size() >= kMaxCachedFiles) files_.clear();

    Entry entry;
    if (identity) {
        if (std::optional<FileContents> contents = ReadWholeFile(path)) {
            entry.identity = contents->identity;
            entry.document = ProfileDocument::Parse(contents->bytes);
        }
    }
    Entry& stored = files_[path];
    stored = std::move(entry);
    return stored.document;
}

void ProfileStore::Read(const std::string& path, const std::function<void(const ProfileDocument&)>& reader) {
    std::lock_guard lock(mutex_);
    reader(Current(path));
}

bool ProfileStore::Update(const std::string& read_from, const std::string& write_to,
                          const std::function<bool(ProfileDocument&)>& edit) {
    std::lock_guard lock(mutex_);
    ProfileDocument document = Current(read_from);
    const bool changed = edit(document);
    // Seeding a copy writes it even when the edit changed nothing.
    if (!changed && read_from == write_to) return CouldWrite(write_to);
    const std::optional<FileIdentity> identity = ReplaceFile(write_to, document.Serialize());
    if (!identity) return false;
    files_[write_to] = Entry{identity, std::move(document)};
    return true;
}

void ProfileStore::Clear() {
    std::lock_guard lock(mutex_);
    files_.clear();
}

}  // namespace win16::kernel
