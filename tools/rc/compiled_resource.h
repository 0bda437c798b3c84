// One resource as the compiler hands it to the code generator.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "diagnostic.h"

namespace rc {

// Standard resource types, as Windows numbers them.
enum StandardType : uint16_t {
    kTypeBitmap = 2,
    kTypeDialog = 5,
    kTypeString = 6,
    kTypeGroupIcon = 14,
};

// An ordinal or an upper-case name.
using ResourceKey = std::variant<uint16_t, std::string>;

struct CompiledResource {
    ResourceKey type;
    ResourceKey name;
    std::vector<uint8_t> data;
    SourceLocation where;  // for a second definition of the same type and name
};

std::string DescribeKey(const ResourceKey& key);

}  // namespace rc
