#include "mmsystem/memory_image.h"

#include <mutex>

#include "kernel/resource_handles.h"

namespace win16 {
namespace {

// Unless told otherwise, an image is looked for among the program's own
// resources: a locked WAVE resource is what a program plays from memory.
std::string ResourceName(const void* image) {
    const ResourceEntry* entry = FindResourceEntryAt(image);
    if (entry == nullptr) return {};
    return entry->name.name != nullptr ? entry->name.name : "#" + std::to_string(entry->name.ordinal);
}

size_t ResourceSize(const void* image) {
    const ResourceEntry* entry = FindResourceEntryAt(image);
    return entry == nullptr ? 0 : entry->size;
}

struct Lookups {
    std::mutex mutex;
    std::function<std::string(const void*)> namer = ResourceName;
};

Lookups& TheLookups() {
    static Lookups lookups;
    return lookups;
}

}  // namespace

void SetMemoryImageNamer(std::function<std::string(const void*)> namer) {
    std::lock_guard lock(TheLookups().mutex);
    TheLookups().namer = std::move(namer);
}

namespace mmsystem {

std::string MemoryImageName(const void* image) {
    std::lock_guard lock(TheLookups().mutex);
    std::string name = TheLookups().namer ? TheLookups().namer(image) : std::string();
    return name.empty() ? "<memory>" : name;
}

size_t MemoryImageExtent(const void* image) {
    std::lock_guard lock(TheLookups().mutex);
    return ResourceSize(image);
}

}  // namespace mmsystem
}  // namespace win16
