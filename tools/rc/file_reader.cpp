#include "file_reader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rc {

std::optional<std::string> DiskFileReader::Read(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::string ResolveRelativeTo(const std::string& from, const std::string& name) {
    std::string unix_name = name;
    for (char& c : unix_name) {
        if (c == '\\') c = '/';
    }
    if (unix_name.starts_with("/")) return unix_name;
    const size_t slash = from.rfind('/');
    if (slash == std::string::npos) return unix_name;
    return from.substr(0, slash + 1) + unix_name;
}

}  // namespace rc
