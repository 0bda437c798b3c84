// The text of a profile (INI) file, held so that an edit changes the lines
// it concerns and every other byte is written back as it was read:
// comments, unknown sections, junk lines, bytes that are not valid code
// page 932, and the line ends of each line.
//
// The file's bytes are kept as read; a section is cut out of them into a
// block of its own when a call first asks for it, and a block is split into
// lines and its keys indexed only when a call looks inside it, so the
// sections of other programs cost a quick pass over their bytes for each
// section asked for, and nothing after that.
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
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/file_buffer.h"

namespace win16::kernel {

class ProfileDocument {
public:
    ProfileDocument() = default;
    static ProfileDocument Parse(FileBuffer bytes);
    static ProfileDocument Parse(std::string_view bytes) { return Parse(FileBuffer(bytes)); }

    // The file's bytes, and how many there are.
    std::string Serialize() const;
    size_t ByteSize() const { return bytes_; }

    // The value of a key (blanks around it dropped), if the key exists.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    // Names in order of appearance, each once, spelled as in the file.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // "key=value" for each of them, as Find reads the value.
    std::vector<std::string> KeyLines(std::string_view section) const;
    std::vector<std::string> SectionNames() const;
    // How many section headers the file has, duplicates included.
    size_t SectionCount() const;
    // The sections that calls have looked inside, each once.
    std::vector<std::string> SectionsLookedAt() const;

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
    // the next. Until a call looks inside, its bytes stay in the source.
    struct OpenBlock {
        std::vector<Line> lines;
        std::unordered_map<std::string, size_t> keys;  // folded name: its first line
        std::string added_name;                        // of a section added since the parse
        void IndexKeys();
    };
    // Small, as a file can hold a hundred thousand of them.
    struct Block {
        bool is_section = false;
        bool unsplit = false;                  // raw bytes whose headers are not looked at yet
        uint32_t name_size = 0;                // in the source, as the header spells it
        size_t name_begin = 0;
        size_t raw_begin = 0, raw_size = 0;    // in the source, while not open
        std::unique_ptr<OpenBlock> open;
    };

    std::string_view NameOf(const Block& block) const;
    std::string_view RawOf(const Block& block) const;
    size_t ByteSizeOf(const Block& block) const;
    OpenBlock& Open(size_t index) const;
    static Line MakeLine(std::string text, Ending ending);
    static std::vector<Line> SplitLines(std::string_view bytes);
    // Where each section lies is found out when it is first looked for;
    // adding or removing a section makes that be found out again.
    void ForgetSectionBlocks();
    // A header line in the source. The next one is looked for from after
    // its '[': a '[' later in the same line follows other bytes, so it is
    // no header.
    struct Header {
        size_t line_begin = 0, bracket = 0;
    };
    std::string_view NameOf(const Header& header) const;
    std::optional<Header> NextHeader(size_t pos, size_t end) const;
    // The same, of the '[' for which wanted(its offset) holds.
    template <typename Wanted>
    std::optional<Header> NextHeader(size_t pos, size_t end, Wanted wanted) const;
    size_t SplitOut(size_t index, const Header& header) const;
    // Cuts every block of the section out of the raw blocks.
    void SplitOutSection(std::string_view section) const;
    // The section's blocks in file order.
    std::vector<size_t> BlocksOf(std::string_view section) const;
    // The first line of each key of the section, in file order.
    void ForEachKey(std::string_view section, const std::function<void(const Line&)>& visit) const;
    Ending NewLineEnding() const;
    // The document's last line, its block opened; null in an empty one.
    Line* LastLine();
    void EndLine(Line& line, Ending ending);
    void InsertLine(OpenBlock& block, size_t index, std::string text);
    void AppendSection(std::string_view section, std::string key_line);

    std::string_view Source() const { return source_->View(); }

    std::shared_ptr<const FileBuffer> source_ = std::make_shared<const FileBuffer>();  // the bytes parsed
    // Looking inside a block opens it, also for a reader.
    mutable std::vector<Block> blocks_;
    // Folded section name: its blocks, for the sections looked for so far.
    mutable std::unordered_map<std::string, std::vector<size_t>> section_blocks_;
    mutable std::optional<size_t> section_count_;  // once counted, until a section comes or goes
    size_t bytes_ = 0;
};

}  // namespace win16::kernel
