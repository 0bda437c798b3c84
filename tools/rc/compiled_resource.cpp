#include "compiled_resource.h"

namespace rc {

std::string DescribeKey(const ResourceKey& key) {
    if (const auto* ordinal = std::get_if<uint16_t>(&key)) return std::to_string(*ordinal);
    return std::get<std::string>(key);
}

}  // namespace rc
