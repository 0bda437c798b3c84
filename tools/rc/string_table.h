// STRINGTABLE entries, stored as Windows 3.x stores them: in blocks of 16
// strings (RT_STRING, named (id / 16) + 1), each string a length byte and
// that many code page 932 bytes, missing ones of length 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compiled_resource.h"

namespace rc {

class StringTableBuilder {
public:
    // Throws CompileError for a second use of `id` or a string over 255 bytes.
    void Add(uint16_t id, std::string text, const SourceLocation& where);

    std::vector<CompiledResource> Blocks() const;

private:
    struct Entry {
        std::string text;
        SourceLocation where;
    };
    std::map<uint16_t, Entry> strings_;
};

}  // namespace rc
