#include "kernel/profile_store.h"

namespace win16::kernel {
namespace {

// A program uses a handful of profile files; a runaway one that names
// thousands must not keep them all in memory.
constexpr size_t kMaxCachedFiles = 32;

// A burst that goes on and on (a program writing in a loop without ever
// waiting) is written out now and then, so that memory stays bounded.
constexpr size_t kMaxPendingEdits = 4096;

}  // namespace

bool ProfileEdit::ApplyTo(ProfileDocument& document) const {
    switch (kind) {
        case Kind::kSet: return document.Set(section, key, value);
        case Kind::kRemoveKey: return document.RemoveKey(section, key);
        case Kind::kRemoveSection: return document.RemoveSection(section);
    }
    return false;
}

ProfileStore& ProfileStore::Instance() {
    static ProfileStore store;
    return store;
}

// A program that ends without stopping its module still has its writes.
ProfileStore::~ProfileStore() { WritePendingLocked(); }

void ProfileStore::Reload(Entry& entry, const std::string& path) {
    entry.source = path;
    entry.identity.reset();
    entry.document = ProfileDocument();
    if (std::optional<FileContents> contents = ReadWholeFile(path)) {
        entry.identity = contents->identity;
        entry.document = ProfileDocument::Parse(std::move(contents->bytes));
    }
    entry.changed = false;
    for (const ProfileEdit& edit : entry.edits) entry.changed = edit.ApplyTo(entry.document) || entry.changed;
}

ProfileStore::Entry& ProfileStore::Current(const ProfilePaths& paths) {
    auto it = files_.find(paths.write_to);
    if (it == files_.end()) {
        if (files_.size() >= kMaxCachedFiles) {
            WritePendingLocked();
            files_.clear();
        }
        it = files_.emplace(paths.write_to, Entry{}).first;
        Reload(it->second, paths.read_from);
        return it->second;
    }
    Entry& entry = it->second;
    if (entry.source != paths.read_from || IdentifyFile(paths.read_from) != entry.identity)
        Reload(entry, paths.read_from);
    return entry;
}

void ProfileStore::Read(const ProfilePaths& paths, const std::function<void(const ProfileDocument&)>& reader) {
    std::lock_guard lock(mutex_);
    reader(Current(paths).document);
}

bool ProfileStore::Update(const ProfilePaths& paths, const ProfileEdit& edit) {
    std::lock_guard lock(mutex_);
    Entry& entry = Current(paths);
    // Whether the file can be written at all is found out at the first
    // write of a burst, while the call can still report it.
    if (!entry.replacement) entry.replacement = FileReplacement::Begin(paths.write_to);
    if (!entry.replacement) return false;
    const bool changed = edit.ApplyTo(entry.document);
    const bool seed = paths.read_from != paths.write_to;
    if ((changed || entry.changed || seed) && !entry.replacement->Reserve(entry.document.ByteSize())) {
        Reload(entry, entry.source);  // back to the file with the earlier writes of the burst
        if (!entry.changed && !entry.seed) entry.replacement.reset();
        return false;
    }
    entry.edits.push_back(edit);
    entry.changed = entry.changed || changed;
    entry.seed = entry.seed || seed;
    entry.pending = any_pending_ = true;
    if (entry.edits.size() >= kMaxPendingEdits) WriteOut(paths.write_to, entry);
    return true;
}

void ProfileStore::WriteOut(const std::string& path, Entry& entry) {
    entry.pending = false;
    // Another program's change since the file was read stays, under ours.
    if ((entry.changed || entry.seed) && IdentifyFile(entry.source) != entry.identity) Reload(entry, entry.source);
    if (!entry.changed && !entry.seed) {
        entry.replacement.reset();
        entry.edits.clear();
        return;
    }
    if (!entry.replacement) entry.replacement = FileReplacement::Begin(path);
    if (!entry.replacement) return;
    const std::optional<FileIdentity> identity = entry.replacement->Commit(entry.document.Serialize());
    entry.replacement.reset();
    if (!identity) return;
    entry.source = path;
    entry.identity = identity;
    entry.edits.clear();
    entry.changed = entry.seed = false;
}

void ProfileStore::WritePendingLocked() {
    if (!any_pending_) return;
    for (auto& [path, entry] : files_)
        if (entry.pending) WriteOut(path, entry);
    any_pending_ = false;
}

void ProfileStore::WritePending() {
    if (!any_pending_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(mutex_);
    WritePendingLocked();
}

void ProfileStore::Clear() {
    std::lock_guard lock(mutex_);
    WritePendingLocked();
    files_.clear();
}

void WritePendingProfiles() { ProfileStore::Instance().WritePending(); }

}  // namespace win16::kernel
