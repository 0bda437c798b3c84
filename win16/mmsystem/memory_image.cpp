#include "mmsystem/memory_image.h"

#include <mutex>

namespace win16 {
namespace {

struct Lookups {
    std::mutex mutex;
    std::function<std::string(const void*)> namer;
    std::function<size_t(const void*)> sizer;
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

void SetMemoryImageSizer(std::function<size_t(const void*)> sizer) {
    std::lock_guard lock(TheLookups().mutex);
    TheLookups().sizer = std::move(sizer);
}

namespace mmsystem {

std::string MemoryImageName(const void* image) {
    std::lock_guard lock(TheLookups().mutex);
    std::string name = TheLookups().namer ? TheLookups().namer(image) : std::string();
    return name.empty() ? "<memory>" : name;
}

size_t MemoryImageExtent(const void* image) {
    std::lock_guard lock(TheLookups().mutex);
    return TheLookups().sizer ? TheLookups().sizer(image) : 0;
}

}  // namespace mmsystem
}  // namespace win16
