#include "kernel/resource_handles.h"

#include <unordered_map>
#include <vector>

namespace win16 {
namespace {

// Memory handles live in a range of their own so that one is never taken
// for a resource handle. Each resource has one slot, found or loaded.
constexpr WORD kMemoryHandleBase = 0x8000;
constexpr size_t kMaxSlots = 0x7FFF;

struct Slot {
    const ResourceEntry* entry;
    int loads = 0;
    int locks = 0;
};

class ResourceHandles {
public:
    // Never destroyed: tables registered at static-initialisation time are
    // withdrawn during static destruction, in no order that could be relied on.
    static ResourceHandles& Instance() {
        static ResourceHandles* handles = new ResourceHandles;
        return *handles;
    }

    HRSRC HandleFor(const ResourceEntry* entry) {
        const auto it = index_.find(entry);
        if (it != index_.end()) return static_cast<HRSRC>(it->second + 1);
        if (slots_.size() >= kMaxSlots) return 0;
        slots_.push_back(Slot{entry});
        index_[entry] = slots_.size() - 1;
        return static_cast<HRSRC>(slots_.size());
    }

    // The slot of a resource handle (1..n) or a memory handle (base+1..).
    Slot* Resource(HRSRC handle) { return At(handle, 0); }
    Slot* Memory(HGLOBAL handle) { return handle > kMemoryHandleBase ? At(handle, kMemoryHandleBase) : nullptr; }

    static HGLOBAL MemoryHandle(HRSRC resource) { return static_cast<HGLOBAL>(kMemoryHandleBase + resource); }

    void Forget(std::span<const ResourceEntry> table) {
        for (const ResourceEntry& e : table) {
            const auto it = index_.find(&e);
            if (it == index_.end()) continue;
            slots_[it->second] = Slot{nullptr};
            index_.erase(it);
        }
    }

private:
    Slot* At(WORD handle, WORD base) {
        const size_t i = static_cast<size_t>(handle - base);
        if (i == 0 || i > slots_.size() || slots_[i - 1].entry == nullptr) return nullptr;
        return &slots_[i - 1];
    }

    std::vector<Slot> slots_;
    std::unordered_map<const ResourceEntry*, size_t> index_;
};

}  // namespace

HRSRC ResourceHandleFor(const ResourceEntry* entry) {
    return entry == nullptr ? 0 : ResourceHandles::Instance().HandleFor(entry);
}

const ResourceEntry* ResourceEntryFor(HRSRC resource) {
    const Slot* slot = ResourceHandles::Instance().Resource(resource);
    return slot == nullptr ? nullptr : slot->entry;
}

HGLOBAL LoadResourceHandle(HRSRC resource) {
    if (resource == 0 || resource > kMaxSlots) return 0;
    Slot* slot = ResourceHandles::Instance().Resource(resource);
    if (slot == nullptr) return 0;
    ++slot->loads;
    return ResourceHandles::MemoryHandle(resource);
}

const BYTE* LockResourceHandle(HGLOBAL memory) {
    Slot* slot = ResourceHandles::Instance().Memory(memory);
    if (slot == nullptr || slot->loads == 0) return nullptr;
    ++slot->locks;
    return slot->entry->data;
}

bool UnlockResourceHandle(HGLOBAL memory) {
    Slot* slot = ResourceHandles::Instance().Memory(memory);
    if (slot == nullptr || slot->loads == 0 || slot->locks == 0) return false;
    return --slot->locks > 0;
}

bool FreeResourceHandle(HGLOBAL memory) {
    Slot* slot = ResourceHandles::Instance().Memory(memory);
    if (slot == nullptr || slot->loads == 0) return false;
    if (--slot->loads == 0) slot->locks = 0;  // discarded: the next load starts afresh
    return true;
}

void ForgetResourceHandles(std::span<const ResourceEntry> table) { ResourceHandles::Instance().Forget(table); }

}  // namespace win16
