// The text of a profile (INI) file, held so that an edit changes the lines
// it concerns and every other byte is written back as it was read:
// comments, unknown sections, junk lines, bytes that are not valid code
// page 932, and the line ends of each line.
//
// The file is cut into blocks at its section headers and indexed by
// section name; a block is split into lines and its keys indexed only when
// a call looks inside it, so the sections of other programs cost one pass
// over their bytes and nothing after that.
//
// A section is every block whose header matches its name (ASCII case
// ignored), so duplicated sections read as one. The first line of a key
// wins; later duplicates are kept but not seen.
//
// A new line ends like the first line of the file that has an end (so a
// file written with LF only stays so), or in CR LF in a new file or one
// without any. A new section is appended at the end of the file, after an
// empty line when the file does not already end in one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win16::kernel {

class ProfileDocument {
public:
    ProfileDocument() = default;
    static ProfileDocument Parse(std::string_view bytes);

    // The file's bytes, and how many there are.
    std::string Serialize() const;
    size_t ByteSize() const { return bytes_; }

    // The value of a key (blanks around it dropped), if the key exists.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    // Names in order of appearance, each once, spelled as in the file.
    std::vector<std::string> KeyNames(std::string_view section) const;
    std::vector<std::string> SectionNames() const;

    // Each returns whether the document changed. A value is cut at its
    // first line break, since a line holds one value.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

    // Whether a section or key name can be written and read back as the
    // same name: no line break, no '=' in a key, no ']' in a section, and
    // not read as a header or a comment.
    static bool IsWritableSection(std::string_view section);
    static bool IsWritableKey(std::string_view key);

private:
    enum class Kind { kBlank, kSection, kComment, kKey, kOther };
    enum class Ending { kNone, kLf, kCrLf };

    struct Line {
        std::string text;  // without its line end
        Ending ending = Ending::kNone;
        Kind kind = Kind::kOther;
        size_t name_begin = 0, name_end = 0;    // section name or key
        size_t value_begin = 0, value_end = 0;  // keys only

        std::string_view Name() const { return std::string_view(text).substr(name_begin, name_end - name_begin); }
        std::string_view Value() const {
            return std::string_view(text).substr(value_begin, value_end - value_begin);
        }
        size_t ByteSize() const;
    };

    // The lines before the first header, or one header and the lines up to
    // the next. Until a call looks inside, only `raw` holds its bytes.
    struct Block {
        bool is_section = false;
        std::string name;  // as spelled in the header
        std::string raw;
        bool opened = false;  // `lines` and `keys` hold it, `raw` is empty
        std::vector<Line> lines;
        std::unordered_map<std::string, size_t> keys;  // folded name: its first line

        void Open();
        void IndexKeys();
        size_t ByteSize() const;
        const Line* FindKey(const std::string& folded_key) const;
    };

    static Line MakeLine(std::string text, Ending ending);
    static std::vector<Line> SplitLines(std::string_view bytes);
    void AddBlock(Block block);
    void IndexSections();
    const std::vector<size_t>* BlocksOf(std::string_view section) const;
    Ending NewLineEnding() const;
    // The document's last line, its block opened; null in an empty one.
    Line* LastLine();
    void EndLine(Line& line, Ending ending);
    void InsertLine(Block& block, size_t index, std::string text);
    void AppendSection(std::string_view section, std::string key_line);

    // Looking inside a block opens it, also for a reader.
    mutable std::vector<Block> blocks_;
    std::unordered_map<std::string, std::vector<size_t>> sections_;  // folded name: its blocks
    size_t bytes_ = 0;
};

}  // namespace win16::kernel
