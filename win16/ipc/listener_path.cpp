#include "ipc/listener_path.h"

#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "kernel/dbcs.h"

namespace win16::ipc {
namespace {

constexpr std::string_view kSuffix = ".sock";
constexpr size_t kHashDigits = 16;

// FNV-1a over the name as it compares: the first byte of each character
// with ASCII case folded, a trail byte as it is.
uint64_t ClassHash(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (size_t i = 0; i < name.size();) {
        const size_t length = dbcs::CharLength(name, i);
        for (size_t k = 0; k < length; ++k) {
            const char c = length == 1 ? dbcs::AsciiUpper(name[i]) : name[i + k];
            hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
        }
        i += length;
    }
    return hash;
}

bool IsListenerName(std::string_view name) {
    if (name.size() != kHashDigits + kSuffix.size() || !name.ends_with(kSuffix)) return false;
    for (size_t i = 0; i < kHashDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::string ListenerPath(const std::string& directory, std::string_view class_name) {
    char digits[kHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(ClassHash(class_name)));
    return directory + "/" + digits + std::string(kSuffix);
}

std::vector<std::string> ListenerPaths(const std::string& directory) {
    std::vector<std::string> paths;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
    if (!dir) return paths;
    while (const dirent* entry = readdir(dir.get())) {
        if (IsListenerName(entry->d_name)) paths.push_back(directory + "/" + entry->d_name);
    }
    return paths;
}

}  // namespace win16::ipc
