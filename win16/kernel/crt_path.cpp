// _splitpath and _makepath as the Microsoft C run-time had them, reading
// code page 932 a character at a time.
#include <string>
#include <string_view>

#include "kernel/dbcs.h"
#include "win16/crt.h"

namespace {

using win16::dbcs::CharLength;

void CopyPart(std::string_view part, char* out, size_t capacity) {
    if (out == nullptr) return;
    const std::string_view fitted = win16::dbcs::CutToFit(part, capacity - 1);
    fitted.copy(out, fitted.size());
    out[fitted.size()] = '\0';
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Offset just past the last separator that is a character of its own.
size_t DirectoryEnd(std::string_view path) {
    size_t end = 0;
    for (size_t i = 0; i < path.size(); i += CharLength(path, i))
        if (IsSeparator(path[i])) end = i + 1;
    return end;
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    std::string_view rest = path != nullptr ? path : "";
    std::string_view drive_part;
    if (rest.size() >= 2 && rest[1] == ':' && CharLength(rest, 0) == 1) {
        drive_part = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    const size_t dir_end = DirectoryEnd(rest);
    const std::string_view name = rest.substr(dir_end);
    const size_t dot = win16::dbcs::FindLastChar(name, '.');
    CopyPart(drive_part, drive, _MAX_DRIVE);
    CopyPart(rest.substr(0, dir_end), dir, _MAX_DIR);
    CopyPart(name.substr(0, dot), fname, _MAX_FNAME);
    CopyPart(dot == std::string_view::npos ? std::string_view() : name.substr(dot), ext, _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
    if (path == nullptr) return;
    std::string out;
    if (drive != nullptr && drive[0] != '\0') {
        out += drive[0];
        out += ':';
    }
    if (dir != nullptr && dir[0] != '\0') {
        const std::string_view d = dir;
        out += d;
        // A lead byte is never a separator, so the last character decides.
        if (!IsSeparator(d[win16::dbcs::LastCharOffset(d)]))
            out += '\\';
    }
    if (fname != nullptr) out += fname;
    if (ext != nullptr && ext[0] != '\0') {
        if (ext[0] != '.') out += '.';
        out += ext;
    }
    CopyPart(out, path, _MAX_PATH);
}
