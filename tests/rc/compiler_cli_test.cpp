// win16rc as the build runs it: a good script gives a C++ file, a faulty one
// exit code 1, one "file:line: error: message" line and no output at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh directory for one test's scripts and outputs.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "win16rc-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(path_), {})); }

private:
    fs::path path_;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct RunResult {
    int exit_code;
    std::string errors;
};

RunResult RunCompiler(const ScratchDir& dir, const std::string& arguments) {
    const std::string command = std::string("'") + WIN16RC_PATH + "' " + arguments + " 2>'" + dir.Path("stderr") + "'";
    const int status = std::system(command.c_str());
    std::string errors = Slurp(dir.Path("stderr"));
    fs::remove(dir.Path("stderr"));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

RunResult Compile(const ScratchDir& dir, const std::string& script, const std::string& output) {
    return RunCompiler(dir, "'" + script + "' -o '" + output + "'");
}

TEST(Win16rc, CompilesTheGoodFixtureIntoOneRegisteringSource) {
    ScratchDir dir;
    const RunResult run = Compile(dir, std::string(RC_FIXTURE_DIR) + "/good.rc", dir.Path("out/good.cpp"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors, "");
    const std::string code = Slurp(dir.Path("out/good.cpp"));
    EXPECT_NE(code.find("#include \"kernel/resource_table.h\""), std::string::npos);
    EXPECT_NE(code.find("win16::ResourceTableRegistration kRegistration(kResources, "), std::string::npos);
    EXPECT_EQ(code.find("#include", code.find("#include") + 1), std::string::npos) << "only one header";
    EXPECT_EQ(dir.FileCount(), 1u);  // the out directory, with no temporary file left beside it
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path("out")), {}), 1);
}

TEST(Win16rc, EmptyScriptStillGivesACompilableSource) {
    ScratchDir dir;
    dir.Write("empty.rc", "// nothing yet\n");
    EXPECT_EQ(Compile(dir, dir.Path("empty.rc"), dir.Path("empty.cpp")).exit_code, 0);
    EXPECT_NE(Slurp(dir.Path("empty.cpp")).find("kRegistration(nullptr, 0)"), std::string::npos);
}

// Only a regular file (or nothing) is replaced: a FIFO or a device named as
// the output is written where it stands, through a link as well.
TEST(Win16rc, WritesAFifoInPlaceAndReplacesNothingButARegularFile) {
    ScratchDir dir;
    dir.Write("empty.rc", "");
    ASSERT_EQ(mkfifo(dir.Path("pipe.cpp").c_str(), 0600), 0);
    fs::create_symlink(dir.Path("pipe.cpp"), dir.Path("link.cpp"));
    for (const char* name : {"pipe.cpp", "link.cpp"}) {
        const int reader = open(dir.Path("pipe.cpp").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_EQ(Compile(dir, dir.Path("empty.rc"), dir.Path(name)).exit_code, 0) << name;
        std::string code(65536, '\0');
        const ssize_t n = read(reader, code.data(), code.size());
        close(reader);
        code.resize(n > 0 ? static_cast<size_t>(n) : 0);
        EXPECT_NE(code.find("kRegistration(nullptr, 0)"), std::string::npos) << name;
        EXPECT_TRUE(fs::is_fifo(dir.Path("pipe.cpp"))) << name;
        EXPECT_TRUE(fs::is_symlink(dir.Path("link.cpp"))) << name;
    }
    EXPECT_EQ(dir.FileCount(), 3u) << "no temporary file left";
}

TEST(Win16rc, FailureLeavesAnEarlierOutputAsItWas) {
    ScratchDir dir;
    dir.Write("bad.rc", "STRINGTABLE BEGIN 1, \"unfinished\nEND\n");
    dir.Write("out.cpp", "earlier output");
    EXPECT_EQ(Compile(dir, dir.Path("bad.rc"), dir.Path("out.cpp")).exit_code, 1);
    EXPECT_EQ(Slurp(dir.Path("out.cpp")), "earlier output");
    EXPECT_EQ(dir.FileCount(), 2u);
}

TEST(Win16rc, ReportsBadUsageAndUnwritableOutput) {
    ScratchDir dir;
    EXPECT_EQ(RunCompiler(dir, "").exit_code, 2);
    EXPECT_EQ(RunCompiler(dir, "only-input.rc").exit_code, 2);
    const RunResult missing = Compile(dir, dir.Path("none.rc"), dir.Path("out.cpp"));
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.errors, dir.Path("none.rc") + ": error: cannot open the script\n");

    dir.Write("ok.rc", "");
    fs::create_directory(dir.Path("taken.cpp"));  // a directory where the output should go
    const RunResult blocked = Compile(dir, dir.Path("ok.rc"), dir.Path("taken.cpp"));
    EXPECT_EQ(blocked.exit_code, 1);
    EXPECT_NE(blocked.errors.find("taken.cpp: error: cannot write the output"), std::string::npos) << blocked.errors;
    EXPECT_EQ(dir.FileCount(), 2u);
}

struct BadScript {
    const char* fault;
    std::string script;
    int line;
    std::string message;  // a part of the message after "error: "
    std::vector<std::pair<std::string, std::string>> other_files = {};
    std::string file = "bad.rc";  // where the fault is reported
};

void PrintTo(const BadScript& bad, std::ostream* out) { *out << bad.fault; }

std::string ManyControls(int count) {
    std::string s = "1 DIALOG 0, 0, 10, 10\nBEGIN\n";
    for (int i = 0; i < count; ++i) s += "LTEXT \"x\", -1, 0, 0, 1, 1\n";
    return s + "END\n";
}

const BadScript kBadScripts[] = {
    {"unknown statement", "\nLANGUAGE 0x11, 1\n", 2, "unsupported statement 'LANGUAGE'"},
    {"unsupported type", "1 MENU\nBEGIN\nEND\n", 1, "resource type MENU is not supported"},
    {"unknown dialog statement", "1 DIALOG 0, 0, 10, 10\nEXSTYLE 0\nBEGIN\nEND\n", 2, "unknown dialog statement 'EXSTYLE'"},
    {"unknown control", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  SPINNER 1, 0, 0, 1, 1\nEND\n", 3, "unknown control statement 'SPINNER'"},
    {"dialog without END", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\n", 2, "BEGIN has no matching END"},
    {"string table without END", "STRINGTABLE\n{\n  1, \"a\"\n", 2, "BEGIN has no matching END"},
    {"missing comma", "1 DIALOG 0, 0, 10 10\nBEGIN\nEND\n", 1, "expected ','"},
    {"unterminated string", "STRINGTABLE\nBEGIN\n  1, \"no end\nEND\n", 3, "unterminated string"},
    {"unterminated comment", "/* one\ntwo\n", 1, "unterminated comment"},
    {"text outside quotes", "STRINGTABLE BEGIN 1, あ END\n", 1, "must be ASCII"},
    {"stray character", "1 DIALOG 0, 0, 10, 10 @\n", 1, "unexpected character '@'"},
    {"undefined identifier", "STRINGTABLE\nBEGIN\n  IDS_NOWHERE, \"x\"\nEND\n", 3, "undefined identifier 'IDS_NOWHERE'"},
    {"bad number", "1 DIALOG 0, 0, 12abc, 10\nBEGIN\nEND\n", 1, "bad number '12abc'"},
    {"number too large", "STRINGTABLE BEGIN 0x100000000, \"x\" END\n", 1, "too large"},
    {"word overflow", "1 DIALOG 0, 0, 70000, 10\nBEGIN\nEND\n", 1, "width 70000 does not fit in 16 bits"},
    {"division by zero", "1 DIALOG 0, 0, 10 / (2 - 2), 10\nBEGIN\nEND\n", 1, "division by zero"},
    {"resource id zero", "\n0 WAVE \"x.wav\"\n", 2, "resource id 0 is not between 1 and 65535"},
    {"duplicate resource", "3 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n#define THREE 3\nTHREE DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", 5,
     "resource 3 of type 5 is already defined at "},
    {"duplicate name any case", "Beep WAVE \"a.wav\"\nBEEP WAVE \"a.wav\"\n", 2, "resource BEEP of type WAVE is already",
     {{"a.wav", "RIFF"}}},
    {"duplicate string", "STRINGTABLE\nBEGIN\n 7, \"a\"\nEND\nSTRINGTABLE\nBEGIN\n 7, \"b\"\nEND\n", 7,
     "string id 7 is already defined at "},
    {"string too long", "STRINGTABLE BEGIN 1, \"" + std::string(128, 'x') + "ああ" + std::string(124, 'y') + "\" END\n", 1,
     "string 1 is 256 bytes long"},
    {"not in code page 932", "STRINGTABLE BEGIN\n 1, \"한국어\"\nEND\n", 2, "'한' has no code page 932 spelling"},
    {"not UTF-8", "STRINGTABLE BEGIN\n 1, \"\xFF\xFE\"\nEND\n", 2, "not valid UTF-8"},
    {"unknown escape", "STRINGTABLE BEGIN 1, \"a\\qb\" END\n", 1, "unknown escape '\\q'"},
    {"empty hex escape", "STRINGTABLE BEGIN 1, \"a\\xg\" END\n", 1, "needs hexadecimal digits"},
    {"missing file", "\n\nFACE ICON \"nothere.ico\"\n", 3, "cannot open file 'nothere.ico'"},
    {"not an icon", "FACE ICON \"face.ico\"\n", 1, "'face.ico' is not an icon file", {{"face.ico", "GIF89a"}}},
    {"not a bitmap", "B BITMAP \"b.bmp\"\n", 1, "'b.bmp' is not a BMP file", {{"b.bmp", std::string(40, 'x')}}},
    {"file name not quoted", "W WAVE w.wav\n", 1, "expected a file name after WAVE in quotes"},
    {"missing include", "\n#include \"nothere.h\"\n", 2, "cannot open include file"},
    {"fault in a header", "#include \"ids.h\"\n", 3, "#ifdef without #endif", {{"ids.h", "// ids\n\n#ifdef X\n#define Y 1\n"}},
     "ids.h"},
    {"include loop", "#include \"bad.rc\"\n", 1, "#include nests too deeply"},
    {"unknown system header", "#include <stdio.h>\n", 1, "unknown system header <stdio.h>"},
    {"unsupported directive", "#line 40\n", 1, "unsupported preprocessor directive '#line'"},
    {"#error", "#if !defined(WS_CHILD)\n#else\n#error stop here\n#endif\n", 3, "#error stop here"},
    {"#else without #if", "\n#else\n", 2, "#else without #if"},
    {"#elif after #else", "#if 1\n#else\n#elif 1\n#endif\n", 3, "#elif after #else"},
    {"function-like macro", "#define ID(x) (x + 1)\nSTRINGTABLE BEGIN ID(1), \"a\" END\n", 2,
     "function-like macro 'ID' is not supported"},
    {"runaway macros",
     "#define A0 1\n#define A1 A0+A0\n#define A2 A1+A1\n#define A3 A2+A2\n#define A4 A3+A3\n#define A5 A4+A4\n"
     "#define A6 A5+A5\n#define A7 A6+A6\n#define A8 A7+A7\n#define A9 A8+A8\n#define B0 A9+A9\n#define B1 B0+B0\n"
     "#define B2 B1+B1\n#define B3 B2+B2\n#define B4 B3+B3\n#define B5 B4+B4\n#define B6 B5+B5\n#define B7 B6+B6\n"
     "STRINGTABLE BEGIN B7, \"x\" END\n",
     19, "macro 'B7' expands to too much text"},
    {"code page", "#pragma code_page(932)\n", 1, "only #pragma code_page(65001)"},
    {"DS_SETFONT without FONT", "1 DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP | DS_SETFONT\nBEGIN\nEND\n", 2, "no FONT statement"},
    {"unquoted unknown class", "1 DIALOG 0, 0, 1, 1\nBEGIN\n CONTROL \"\", 1, Spinner, 0, 0, 0, 1, 1\nEND\n", 3,
     "unknown window class 'Spinner'"},
    {"zero byte in dialog text", "1 DIALOG 0, 0, 1, 1\nCAPTION \"a\\0b\"\nBEGIN\nEND\n", 2, "cannot hold a zero byte"},
    {"dialog text read as ordinal", "1 DIALOG 0, 0, 1, 1\nBEGIN\n LTEXT \"\\xFF\\x01\", 1, 0, 0, 1, 1\nEND\n", 3,
     "cannot start with the byte 0xFF"},
    {"class name read as predefined", "1 DIALOG 0, 0, 1, 1\nBEGIN\n CONTROL \"\", 1, \"ボタン\", 0, 0, 0, 1, 1\nEND\n", 3,
     "must start with an ASCII character"},
    {"too many controls", ManyControls(256), 258, "at most 255 controls"},
    {"END outside", "\nEND\n", 2, "'END' outside a resource"},
};

class BadScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, FailsWithOneLocatedMessageAndNoOutput) {
    const BadScript& bad = GetParam();
    ScratchDir dir;
    dir.Write("bad.rc", bad.script);
    for (const auto& [name, text] : bad.other_files) dir.Write(name, text);
    const RunResult run = Compile(dir, dir.Path("bad.rc"), dir.Path("out.cpp"));
    EXPECT_EQ(run.exit_code, 1);
    const std::string where = dir.Path(bad.file) + ":" + std::to_string(bad.line) + ": error: ";
    EXPECT_TRUE(run.errors.starts_with(where)) << run.errors;
    EXPECT_NE(run.errors.find(bad.message, where.size()), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    EXPECT_FALSE(fs::exists(dir.Path("out.cpp")));
}

INSTANTIATE_TEST_SUITE_P(Faults, BadScriptTest, testing::ValuesIn(kBadScripts),
                         [](const testing::TestParamInfo<BadScript>& test) {
                             std::string name;
                             for (const char* c = test.param.fault; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

}  // namespace
