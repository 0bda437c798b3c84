// Fuzzes the resource compiler: the input is the script, beside a small
// header and one valid file of each kind that it may name. Every fault must
// come out as a CompileError; anything else (a crash, another exception, a
// sanitizer report) is a bug.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cpp_generator.h"
#include "script_compiler.h"

namespace {

constexpr char kScript[] = "dir/fuzz.rc";

std::string Icon() {
    std::string ico("\0\0\1\0\1\0", 6);
    ico += std::string("\x10\x10\x02\x00\x01\x00\x01\x00", 8);
    ico += std::string("\x08\x00\x00\x00\x16\x00\x00\x00", 8);
    return ico + std::string(8, '\0');
}

class FuzzFiles final : public rc::FileReader {
public:
    explicit FuzzFiles(std::string script) {
        files_[kScript] = std::move(script);
        files_["dir/ids.h"] = "#ifndef IDS\n#define IDS\n#define IDD_ONE 1\n#define IDS_TWO (WM_USER+2)\n#endif\n";
        files_["dir/more.rc"] = "STRINGTABLE BEGIN 900, \"included\" END\n";
        files_["dir/face.ico"] = Icon();
        files_["dir/pattern.bmp"] = "BM" + std::string(12, '\0') + std::string(12, '\x01');
        files_["dir/beep.wav"] = std::string("RIFF\x04\0\0\0WAVE", 12);
    }

    bool IsFileData(const std::vector<uint8_t>& data) const {
        const std::string bytes(data.begin(), data.end());
        for (const auto& [path, text] : files_) {
            if (bytes == text || (text.size() >= 14 && bytes == text.substr(14))) return true;
        }
        return false;
    }

    std::optional<std::string> Read(const std::string& path) override {
        const auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, std::string> files_;
};

// Reads a dialog template the way the dialog manager will; false when the
// item count and the bytes disagree.
class TemplateWalker {
public:
    explicit TemplateWalker(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    bool Valid() {
        const uint32_t style = Dword();
        const size_t items = Byte();
        Skip(8);
        Ref();
        Ref();
        String();
        if (style & 0x40) {
            Skip(2);
            String();
        }
        for (size_t i = 0; i < items; ++i) {
            Skip(10 + 4);
            if (At() & 0x80) Skip(1);
            else String();
            Ref();
            const uint8_t extra = Byte();
            Skip(extra);
        }
        return ok_ && at_ == bytes_.size();
    }

private:
    uint8_t At() {
        if (at_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[at_];
    }
    uint8_t Byte() {
        const uint8_t b = At();
        ++at_;
        return b;
    }
    uint32_t Dword() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    void Skip(size_t n) {
        at_ += n;
        if (at_ > bytes_.size()) ok_ = false;
    }
    void String() {
        while (ok_ && Byte() != 0) {
        }
    }
    void Ref() {
        if (At() == 0xFF) Skip(3);
        else String();
    }

    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

// "1 5 \"beep.wav\"" stores a file under the dialog type: only templates that
// a DIALOG statement made must read back.
void CheckDialogs(const std::vector<rc::CompiledResource>& resources, FuzzFiles& files) {
    for (const rc::CompiledResource& r : resources) {
        if (r.type != rc::ResourceKey(uint16_t{rc::kTypeDialog}) || files.IsFileData(r.data)) continue;
        if (!TemplateWalker(r.data).Valid()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFiles files(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const std::vector<rc::CompiledResource> resources = rc::CompileScript(files, kScript);
        CheckDialogs(resources, files);
        const std::string code = rc::GenerateCpp(resources, "fuzz.rc");
        if (code.find("kRegistration") == std::string::npos) __builtin_trap();
    } catch (const rc::CompileError& e) {
        if (e.Format().find(": error: ") == std::string::npos) __builtin_trap();
    }
    return 0;
}
