#include "kernel/profile_store.h"

#include <time.h>

namespace win16::kernel {
namespace {

// A program uses a handful of profile files; a runaway one that names
// thousands must not keep them all in memory.
constexpr size_t kMaxCachedFiles = 32;

// A burst that goes on and on (a program writing in a loop without ever
// waiting) is written out now and then, so that memory stays bounded.
constexpr size_t kMaxPendingEdits = 4096;

// How often a new file is written again because another program changed
// the old one while it was being written, before the writes wait for the
// next burst's end.
constexpr int kMaxWriteAttempts = 3;

// A file still being written after the settle limit is not waited for
// again for this long: a program that writes it without end must not
// stall this one.
constexpr int64_t kUnsettledBackoffNs = int64_t{5000} * 1000000;

// How long a file that lost sections or keys must hold still before it is
// taken, and how long that is waited for.
constexpr int kLossSettleTimeMs = 1000;
constexpr int kLossSettleLimitMs = 3000;

int64_t MonotonicNs() {
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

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

// The document of a settled file, with this program's writes made to it.
ProfileDocument ProfileStore::WithEdits(const Entry& entry, SettledFile& file, bool& changed) {
    ProfileDocument document;
    if (file.state == SettledFile::State::kWhole) document = ProfileDocument::Parse(std::move(file.contents.bytes));
    changed = false;
    for (const ProfileEdit& edit : entry.edits) changed = edit.ApplyTo(document) || changed;
    return document;
}

// Whether `now` lacks sections that `before` had, or keys of the sections
// that this program has looked at: both hold this program's writes, so
// what they removed is on neither side.
bool ProfileStore::LostWhatItHeld(const ProfileDocument& before, const ProfileDocument& now) {
    if (now.SectionCount() < before.SectionCount()) return true;
    for (const std::string& section : before.SectionsLookedAt()) {
        for (const std::string& key : before.KeyNames(section))
            if (!now.Find(section, key)) return true;
    }
    return false;
}

bool ProfileStore::Reload(Entry& entry, const std::string& path) {
    // A file that keeps changing is not waited for at every call.
    if (MonotonicNs() < entry.unsettled_until) return false;
    SettledFile file = ReadSettledFile(path);
    bool changed = false;
    ProfileDocument document = WithEdits(entry, file, changed);
    // A file that lost what it held may be one whose writer was held up
    // halfway for longer than a file takes to settle: it is given longer.
    // One that stays so is the other program's choice, and taken.
    if (file.state == SettledFile::State::kWhole && entry.identity && LostWhatItHeld(entry.document, document)) {
        file = ReadSettledFile(path, kLossSettleTimeMs, kLossSettleLimitMs);
        document = WithEdits(entry, file, changed);
    }
    if (file.state == SettledFile::State::kUnsettled) {
        entry.unsettled_until = MonotonicNs() + kUnsettledBackoffNs;
        return false;
    }
    entry.source = path;
    entry.identity.reset();
    if (file.state == SettledFile::State::kWhole) entry.identity = file.contents.identity;
    entry.document = std::move(document);
    entry.changed = changed;
    return true;
}

bool ProfileStore::IsUnchangedOnDisk(const Entry& entry) { return IdentifyFile(entry.source) == entry.identity; }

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
    const std::optional<FileIdentity> now = paths.looked ? paths.read_from_identity : IdentifyFile(paths.read_from);
    if (entry.source != paths.read_from || now != entry.identity)
        Reload(entry, paths.read_from);  // or, while another program writes it, as it was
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
    if (entry.edits.size() >= kMaxPendingEdits) entry.pending = !WriteOut(paths.write_to, entry);
    return true;
}

bool ProfileStore::WriteOut(const std::string& path, Entry& entry) {
    for (int attempt = 0; attempt < kMaxWriteAttempts; ++attempt) {
        // Another program's change since the file was read stays, under ours.
        if ((entry.changed || entry.seed) && !IsUnchangedOnDisk(entry) && !Reload(entry, entry.source)) return false;
        if (!entry.changed && !entry.seed) {
            entry.replacement.reset();
            entry.edits.clear();
            return true;
        }
        if (!entry.replacement) entry.replacement = FileReplacement::Begin(path);
        if (!entry.replacement || !entry.replacement->Write(entry.document.Serialize())) {
            entry.replacement.reset();
            return true;  // cannot be written: the next write tries again
        }
        if (!IsUnchangedOnDisk(entry)) continue;  // changed while ours was written: merge again
        const std::optional<FileIdentity> identity = entry.replacement->Install();
        entry.replacement.reset();
        if (!identity) return true;
        entry.source = path;
        entry.identity = identity;
        entry.edits.clear();
        entry.changed = entry.seed = false;
        return true;
    }
    return false;
}

void ProfileStore::WritePendingLocked() {
    if (!any_pending_) return;
    bool still_pending = false;
    for (auto& [path, entry] : files_) {
        if (entry.pending) entry.pending = !WriteOut(path, entry);
        still_pending = still_pending || entry.pending;
    }
    any_pending_ = still_pending;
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
