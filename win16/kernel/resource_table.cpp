#include "kernel/resource_table.h"

#include <algorithm>
#include <span>
#include <vector>

#include "kernel/dbcs.h"
#include "kernel/module.h"
#include "kernel/resource_handles.h"

namespace win16 {
namespace {

constexpr WORD kLargestOrdinal = 0xFFFF;

// The key a caller asks for, decoded once per look-up.
struct WantedId {
    bool is_ordinal = false;
    WORD ordinal = 0;
    const char* name = nullptr;
    bool valid = true;  // "#abc" matches nothing
};

WantedId Decode(LPCSTR id) {
    WantedId wanted;
    if (IS_INTRESOURCE(id)) {
        wanted.is_ordinal = true;
        wanted.ordinal = static_cast<WORD>(reinterpret_cast<uintptr_t>(id));
        wanted.valid = wanted.ordinal != 0;
        return wanted;
    }
    if (id[0] != '#') {
        wanted.name = id;
        return wanted;
    }
    wanted.is_ordinal = true;
    unsigned value = 0;
    const char* p = id + 1;
    for (; *p >= '0' && *p <= '9' && value <= kLargestOrdinal; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
    wanted.valid = p != id + 1 && *p == '\0' && value >= 1 && value <= kLargestOrdinal;
    wanted.ordinal = static_cast<WORD>(value);
    return wanted;
}

bool Matches(const ResourceId& id, const WantedId& wanted) {
    if (wanted.is_ordinal) return id.name == nullptr && id.ordinal == wanted.ordinal;
    // Stored names are upper-case; the caller's may be in any case.
    return id.name != nullptr && dbcs::EqualNoCase(id.name, wanted.name);
}

class ResourceRegistry {
public:
    // Never destroyed, like the handles: registrations end during static
    // destruction.
    static ResourceRegistry& Instance() {
        static ResourceRegistry* registry = new ResourceRegistry;
        return *registry;
    }

    void Add(const ResourceEntry* entries, size_t count) {
        if (entries != nullptr && count > 0) tables_.emplace_back(entries, count);
    }

    void Remove(const ResourceEntry* entries) {
        const auto it = std::find_if(tables_.begin(), tables_.end(),
                                     [&](const std::span<const ResourceEntry>& t) { return t.data() == entries; });
        if (it == tables_.end()) return;
        ForgetResourceHandles(*it);
        tables_.erase(it);
    }

    const ResourceEntry* Find(const WantedId& name, const WantedId& type) const {
        for (const auto& table : tables_) {
            for (const ResourceEntry& e : table) {
                if (Matches(e.type, type) && Matches(e.name, name)) return &e;
            }
        }
        return nullptr;
    }

private:
    std::vector<std::span<const ResourceEntry>> tables_;
};

}  // namespace

void RegisterResources(const ResourceEntry* entries, size_t count) { ResourceRegistry::Instance().Add(entries, count); }

void UnregisterResources(const ResourceEntry* entries) { ResourceRegistry::Instance().Remove(entries); }

const ResourceEntry* FindResourceEntry(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    if (instance != kAppInstance || name == nullptr || type == nullptr) return nullptr;
    const WantedId wanted_name = Decode(name);
    const WantedId wanted_type = Decode(type);
    if (!wanted_name.valid || !wanted_type.valid) return nullptr;
    return ResourceRegistry::Instance().Find(wanted_name, wanted_type);
}

}  // namespace win16
