#include "kernel/resource_handles.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace win16 {
namespace {

// Memory handles live in a range of their own so that one is never taken
// for a resource handle. Each resource has one slot, found or loaded.
constexpr WORD kMemoryHandleBase = 0x8000;
constexpr size_t kMaxSlots = 0x7FFF;

// While a resource is loaded its bytes are a block of their own that the
// program may write to, as a Windows 3.1 program could; the last free
// discards the block, so the next load starts from the resource again.
struct Slot {
    explicit Slot(const ResourceEntry* found) : entry(found) {}

    const ResourceEntry* entry;
    int loads = 0;
    int locks = 0;
    std::unique_ptr<BYTE[]> block;

    void Load() {
        if (loads++ > 0) return;
        block = std::make_unique_for_overwrite<BYTE[]>(entry->size);
        std::copy_n(entry->data, entry->size, block.get());
    }
    void Free() {
        if (--loads > 0) return;
        locks = 0;
        block.reset();
    }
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
        slots_.emplace_back(entry);
        index_[entry] = slots_.size() - 1;
        return static_cast<HRSRC>(slots_.size());
    }

    // The slot of a resource handle (1..n) or a memory handle (base+1..).
    Slot* Resource(HRSRC handle) { return At(handle, 0); }
    Slot* Memory(HGLOBAL handle) { return handle > kMemoryHandleBase ? At(handle, kMemoryHandleBase) : nullptr; }

    static HGLOBAL MemoryHandle(HRSRC resource) { return static_cast<HGLOBAL>(kMemoryHandleBase + resource); }

    const ResourceEntry* LoadedAt(const void* data) const {
        for (const Slot& slot : slots_)
            if (slot.block.get() == data) return slot.entry;
        return nullptr;
    }

    void Forget(std::span<const ResourceEntry> table) {
        for (const ResourceEntry& e : table) {
            const auto it = index_.find(&e);
            if (it == index_.end()) continue;
            slots_[it->second] = Slot(nullptr);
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
    slot->Load();
    return ResourceHandles::MemoryHandle(resource);
}

BYTE* LockResourceHandle(HGLOBAL memory) {
    Slot* slot = ResourceHandles::Instance().Memory(memory);
    if (slot == nullptr || slot->loads == 0) return nullptr;
    ++slot->locks;
    return slot->block.get();
}

bool UnlockResourceHandle(HGLOBAL memory) {
    Slot* slot = ResourceHandles::Instance().Memory(memory);
    if (slot == nullptr || slot->loads == 0 || slot->locks == 0) return false;
    return --slot->locks > 0;
}

bool FreeResourceHandle(HGLOBAL memory) {
    Slot* slot = ResourceHandles::Instance().Memory(memory);
    if (slot == nullptr || slot->loads == 0) return false;
    slot->Free();
    return true;
}

void ForgetResourceHandles(std::span<const ResourceEntry> table) { ResourceHandles::Instance().Forget(table); }

const ResourceEntry* FindResourceEntryAt(const void* data) {
    return data == nullptr ? nullptr : ResourceHandles::Instance().LoadedAt(data);
}

}  // namespace win16
