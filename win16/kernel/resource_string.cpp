// LoadString over the string blocks that the resource compiler writes.
#include "win16/resource.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "kernel/dbcs.h"
#include "kernel/resource_table.h"

namespace {

constexpr UINT kStringsPerBlock = 16;

// String `index` of a block: 16 length-prefixed strings. Empty when the
// block is too short to hold it.
std::optional<std::string_view> StringInBlock(const win16::ResourceEntry& block, UINT index) {
    size_t at = 0;
    for (UINT i = 0; i < kStringsPerBlock; ++i) {
        if (at >= block.size) return std::nullopt;
        const size_t length = block.data[at];
        if (at + 1 + length > block.size) return std::nullopt;
        if (i == index) return std::string_view(reinterpret_cast<const char*>(block.data + at + 1), length);
        at += 1 + length;
    }
    return std::nullopt;
}

}  // namespace

int WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax) {
    if (lpBuffer == nullptr || nBufferMax <= 0) return 0;
    const WORD id = static_cast<WORD>(uID);
    const win16::ResourceEntry* block =
        win16::FindResourceEntry(hInstance, MAKEINTRESOURCE(id / kStringsPerBlock + 1), RT_STRING);
    if (block == nullptr) return 0;
    const std::optional<std::string_view> text = StringInBlock(*block, id % kStringsPerBlock);
    if (!text) return 0;
    const size_t length = win16::dbcs::CutToFit(*text, static_cast<size_t>(nBufferMax - 1)).size();
    std::memcpy(lpBuffer, text->data(), length);
    lpBuffer[length] = '\0';
    return static_cast<int>(length);
}
