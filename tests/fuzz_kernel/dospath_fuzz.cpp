// DOS path handling on any bytes: a path on drive C: never leads out of
// the home directory, both spellings of an existing file agree, and
// _splitpath and _makepath undo each other.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_check.h"
#include "kernel/dbcs.h"
#include "kernel/dospath.h"
#include "win16/crt.h"

namespace {

std::string g_home;

void MakeTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dospath-fuzz-XXXXXX").string();
    g_home = mkdtemp(pattern.data());
    for (const char* dir : {"Sounds", "\xE8\xA1\xA8", "Dup/ABC", "Dup/abc", "a/b/c"})
        std::filesystem::create_directories(g_home + "/" + dir);
    for (const char* file : {"Sounds/chime.wav", "\xE8\xA1\xA8/a.wav", "a/b/c/deep.txt"})
        std::fclose(std::fopen((g_home + "/" + file).c_str(), "w"));
    setenv("HOME", g_home.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_home, ignored);
    });
    if (chdir((g_home + "/a/b").c_str()) != 0) std::abort();
}

bool OnDriveC(std::string_view dos) {
    if (dos.size() >= 2 && dos[1] == ':') return dos[0] == 'C' || dos[0] == 'c';
    return true;  // the working directory lies on C:
}

void CheckMapping(const std::string& dos) {
    const std::optional<std::string> unix_path = win16::dos::ToUnixPath(dos);
    if (!unix_path) return;
    FUZZ_CHECK(!unix_path->empty() && (*unix_path)[0] == '/');
    if (OnDriveC(dos)) FUZZ_CHECK(*unix_path == g_home || unix_path->rfind(g_home + "/", 0) == 0);
    std::error_code error;  // a name too long for the system is no fault here
    if (!std::filesystem::exists(*unix_path, error)) return;
    const std::optional<std::string> back = win16::dos::ToDosPath(*unix_path);
    FUZZ_CHECK(back);
    FUZZ_CHECK(win16::dos::ToUnixPath(*back) == unix_path);
}

void CheckSplitAndMake(const std::string& path) {
    if (path.size() >= 200) return;  // within every part's limit
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT], joined[_MAX_PATH];
    _splitpath(path.c_str(), drive, dir, fname, ext);
    _makepath(joined, drive, dir, fname, ext);
    FUZZ_CHECK(path == joined);
}

void CheckWildcards(const std::string& text) {
    FUZZ_CHECK(win16::dbcs::MatchesWildcard("*", text));
    if (text.find_first_of("*?") == std::string::npos) FUZZ_CHECK(win16::dbcs::MatchesWildcard(text, text));
    std::string upper = text;
    for (size_t i = 0; i < upper.size(); i += win16::dbcs::CharLength(upper, i))
        if (win16::dbcs::CharLength(upper, i) == 1) upper[i] = win16::dbcs::AsciiUpper(upper[i]);
    FUZZ_CHECK(win16::dbcs::CompareNoCase(text, upper) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    if (input.size() > 400) return 0;
    CheckMapping(input);
    CheckSplitAndMake(input);
    CheckWildcards(input);
    return 0;
}
