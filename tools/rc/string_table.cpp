#include "string_table.h"

#include "byte_writer.h"

namespace rc {
namespace {

constexpr size_t kStringsPerBlock = 16;
constexpr size_t kMaxStringBytes = 255;  // the length is one byte

}  // namespace

void StringTableBuilder::Add(uint16_t id, std::string text, const SourceLocation& where) {
    if (text.size() > kMaxStringBytes) {
        throw CompileError(where, "string " + std::to_string(id) + " is " + std::to_string(text.size()) +
                                      " bytes long; at most 255 fit");
    }
    const auto [it, added] = strings_.try_emplace(id, Entry{std::move(text), where});
    if (!added) {
        throw CompileError(where, "string id " + std::to_string(id) + " is already defined at " +
                                      it->second.where.FileName() + ":" + std::to_string(it->second.where.line));
    }
}

std::vector<CompiledResource> StringTableBuilder::Blocks() const {
    std::vector<CompiledResource> blocks;
    for (auto it = strings_.begin(); it != strings_.end();) {
        const size_t block = it->first / kStringsPerBlock;
        const SourceLocation where = it->second.where;
        ByteWriter out;
        for (size_t slot = 0; slot < kStringsPerBlock; ++slot) {
            const size_t id = block * kStringsPerBlock + slot;
            if (it != strings_.end() && it->first == id) {
                out.Byte(static_cast<uint8_t>(it->second.text.size()));
                out.Bytes(it->second.text);
                ++it;
            } else {
                out.Byte(0);
            }
        }
        blocks.push_back(CompiledResource{ResourceKey(uint16_t{kTypeString}),
                                          ResourceKey(static_cast<uint16_t>(block + 1)), out.Take(), where});
    }
    return blocks;
}

}  // namespace rc
