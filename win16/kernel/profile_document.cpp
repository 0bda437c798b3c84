#include "kernel/profile_document.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_set>

#include "kernel/dbcs.h"

namespace win16::kernel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

size_t SkipBlanks(std::string_view s, size_t pos) {
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
    return pos;
}

// The end of `s` with blanks before it dropped, but not before `floor`.
size_t TrimEnd(std::string_view s, size_t end, size_t floor) {
    while (end > floor && IsBlank(s[end - 1])) --end;
    return end;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

size_t ProfileDocument::Line::ByteSize() const {
    return text.size() + (ending == Ending::kCrLf ? 2 : ending == Ending::kLf ? 1 : 0);
}

namespace {

// Where a header's section name lies in its line: after '[' and blanks, up
// to the first ']' (which can be the second byte of a double-byte
// character) or the end, blanks before it dropped.
std::pair<size_t, size_t> HeaderName(std::string_view line, size_t bracket) {
    size_t close = dbcs::FindChar(line, ']', bracket + 1);
    if (close == std::string_view::npos) close = line.size();
    const size_t begin = SkipBlanks(line, bracket + 1);
    return {begin, TrimEnd(line, close, begin)};
}

// A quick test that never turns down a header of `section` whose name
// starts at `first`, and turns down most others at their first byte or
// two: the name's bytes are the section's, ASCII case aside (a byte of a
// double-byte character matches only itself, which this allows), and are
// followed by a blank, the ']', the line's end or the file's.
bool MayBeNamed(std::string_view source, size_t first, std::string_view section) {
    if (first + section.size() > source.size()) return false;
    for (size_t i = 0; i < section.size(); ++i)
        if (dbcs::AsciiUpper(source[first + i]) != dbcs::AsciiUpper(section[i])) return false;
    const size_t at = first + section.size();
    return at == source.size() || IsBlank(source[at]) || source[at] == ']' || source[at] == '\r' ||
           source[at] == '\n';
}

}  // namespace

ProfileDocument::Line ProfileDocument::MakeLine(std::string text, Ending ending) {
    Line line;
    line.text = std::move(text);
    line.ending = ending;
    const std::string_view t = line.text;
    const size_t start = SkipBlanks(t, 0);
    if (start == t.size()) {
        line.kind = Kind::kBlank;
    } else if (t[start] == '[') {
        line.kind = Kind::kSection;
        std::tie(line.name_begin, line.name_end) = HeaderName(t, start);
    } else if (t[start] == ';') {
        line.kind = Kind::kComment;
    } else if (const size_t eq = t.find('='); eq != std::string_view::npos) {
        line.kind = Kind::kKey;
        line.name_begin = start;
        line.name_end = TrimEnd(t, eq, start);
        line.value_begin = SkipBlanks(t, eq + 1);
        line.value_end = TrimEnd(t, t.size(), line.value_begin);
    }
    return line;
}

namespace {

// One line of `bytes` from `pos`: its text and where the next one starts.
// A CR before the LF belongs to the line end; a last line without an LF
// keeps its CR in the text, as a file written after it will need it.
struct RawLine {
    std::string_view text;
    bool lf = false, cr = false;
    size_t next = 0;
};

RawLine NextLine(std::string_view bytes, size_t pos) {
    const size_t lf = bytes.find('\n', pos);
    if (lf == std::string_view::npos) return {bytes.substr(pos), false, false, bytes.size()};
    const bool cr = lf > pos && bytes[lf - 1] == '\r';
    return {bytes.substr(pos, (cr ? lf - 1 : lf) - pos), true, cr, lf + 1};
}

}  // namespace

std::vector<ProfileDocument::Line> ProfileDocument::SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    for (size_t pos = 0; pos < bytes.size();) {
        const RawLine raw = NextLine(bytes, pos);
        lines.push_back(MakeLine(std::string(raw.text), raw.cr ? Ending::kCrLf : raw.lf ? Ending::kLf : Ending::kNone));
        pos = raw.next;
    }
    return lines;
}

void ProfileDocument::OpenBlock::IndexKeys() {
    keys.clear();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Kind::kKey) keys.emplace(dbcs::FoldCase(lines[i].Name()), i);
}

std::string_view ProfileDocument::NameOf(const Block& block) const {
    if (block.open && !block.open->added_name.empty()) return block.open->added_name;
    return Source().substr(block.name_begin, block.name_size);
}

std::string_view ProfileDocument::RawOf(const Block& block) const {
    return Source().substr(block.raw_begin, block.raw_size);
}

size_t ProfileDocument::ByteSizeOf(const Block& block) const {
    if (!block.open) return block.raw_size;
    size_t total = 0;
    for (const Line& line : block.open->lines) total += line.ByteSize();
    return total;
}

ProfileDocument::OpenBlock& ProfileDocument::Open(size_t index) const {
    Block& block = blocks_[index];
    if (!block.open) {
        block.open = std::make_unique<OpenBlock>();
        block.open->lines = SplitLines(RawOf(block));
        block.open->IndexKeys();
    }
    return *block.open;
}

void ProfileDocument::ForgetSectionBlocks() {
    section_blocks_.clear();
    section_count_.reset();
}

// The parse only keeps the bytes: the headers in them are looked for when
// a section is asked for (SplitOut), so a file full of other programs'
// sections costs one quick pass over it for each section a program uses.
ProfileDocument ProfileDocument::Parse(FileBuffer bytes) {
    ProfileDocument doc;
    doc.bytes_ = bytes.Size();
    doc.source_ = std::make_shared<const FileBuffer>(std::move(bytes));
    if (doc.bytes_ > 0) {
        Block block;
        block.unsplit = true;
        block.raw_size = doc.bytes_;
        doc.blocks_.push_back(std::move(block));
    }
    return doc;
}

template <typename Wanted>
std::optional<ProfileDocument::Header> ProfileDocument::NextHeader(size_t pos, size_t end, Wanted wanted) const {
    const std::string_view source = Source();
    while (pos < end) {
        const void* hit = std::memchr(source.data() + pos, '[', end - pos);
        if (hit == nullptr) return std::nullopt;
        const size_t bracket = static_cast<size_t>(static_cast<const char*>(hit) - source.data());
        pos = bracket + 1;
        if (!wanted(bracket)) continue;
        size_t line_begin = bracket;
        while (line_begin > 0 && IsBlank(source[line_begin - 1])) --line_begin;
        // A '[' after anything but blanks is no header: also the second
        // byte of a double-byte character.
        if (line_begin == 0 || source[line_begin - 1] == '\n') return Header{line_begin, bracket};
    }
    return std::nullopt;
}

std::optional<ProfileDocument::Header> ProfileDocument::NextHeader(size_t pos, size_t end) const {
    return NextHeader(pos, end, [](size_t) { return true; });
}

// Found only for the headers whose names are wanted: counting and passing
// over the others needs none.
std::string_view ProfileDocument::NameOf(const Header& header) const {
    const std::string_view source = Source();
    const RawLine line = NextLine(source, header.line_begin);
    const auto [begin, end] = HeaderName(line.text, header.bracket - header.line_begin);
    return source.substr(header.line_begin + begin, end - begin);
}

// Cuts the section whose header is `header` out of raw block `index`, up
// to the next header or the block's end; returns the section's index.
size_t ProfileDocument::SplitOut(size_t index, const Header& header) const {
    const size_t end = blocks_[index].raw_begin + blocks_[index].raw_size;
    const std::optional<Header> next = NextHeader(header.bracket + 1, end);
    const size_t section_end = next ? next->line_begin : end;
    const std::string_view name = NameOf(header);
    Block section;
    section.is_section = true;
    section.name_begin = static_cast<size_t>(name.data() - source_->Data());
    section.name_size = static_cast<uint32_t>(name.size());
    section.raw_begin = header.line_begin;
    section.raw_size = section_end - header.line_begin;
    Block after;
    after.unsplit = true;
    after.raw_begin = section_end;
    after.raw_size = end - section_end;
    blocks_[index].raw_size = header.line_begin - blocks_[index].raw_begin;
    size_t at = index + 1;
    if (blocks_[index].raw_size == 0) {
        blocks_[index] = std::move(section);
        at = index;
    } else {
        blocks_.insert(blocks_.begin() + static_cast<long>(at), std::move(section));
    }
    if (after.raw_size > 0) blocks_.insert(blocks_.begin() + static_cast<long>(at + 1), std::move(after));
    // The blocks after it moved along; the sections found so far are all
    // still there, so they are not looked for again.
    const size_t added = (at - index) + (after.raw_size > 0 ? 1 : 0);
    for (auto& section_found : section_blocks_)
        for (size_t& block : section_found.second)
            if (block > index) block += added;
    return at;
}

void ProfileDocument::SplitOutSection(std::string_view section) const {
    const std::string_view source = Source();
    for (size_t i = 0; i < blocks_.size(); ++i) {
        if (!blocks_[i].unsplit) continue;
        const size_t end = blocks_[i].raw_begin + blocks_[i].raw_size;
        // Asked of each '[' before whether it starts a line: most fail it
        // at their first byte.
        const auto named_like = [&](size_t bracket) {
            return MayBeNamed(source, SkipBlanks(source, bracket + 1), section);
        };
        for (std::optional<Header> header = NextHeader(blocks_[i].raw_begin, end, named_like); header;
             header = NextHeader(header->bracket + 1, end, named_like)) {
            const std::string_view name = NameOf(*header);
            if (name.size() == section.size() && dbcs::EqualNoCase(name, section)) {
                i = SplitOut(i, *header);
                break;  // the rest of the block, if any, is the next one
            }
        }
    }
}

std::string ProfileDocument::Serialize() const {
    std::string out;
    out.reserve(bytes_);
    for (const Block& block : blocks_) {
        if (!block.open) {
            out += RawOf(block);
            continue;
        }
        for (const Line& line : block.open->lines) {
            out += line.text;
            if (line.ending == Ending::kCrLf) out += "\r\n";
            if (line.ending == Ending::kLf) out += '\n';
        }
    }
    return out;
}

// A file holds the sections of many programs, and a program looks at a few
// of them: each is found by one pass over the headers when first asked
// for, instead of every header being indexed at the parse.
std::vector<size_t> ProfileDocument::BlocksOf(std::string_view section) const {
    section = Trim(section);
    std::string folded = dbcs::FoldCase(section);
    if (const auto it = section_blocks_.find(folded); it != section_blocks_.end()) return it->second;
    SplitOutSection(section);
    std::vector<size_t> found;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        if (!blocks_[i].is_section) continue;
        const std::string_view name = NameOf(blocks_[i]);
        if (name.size() == section.size() && dbcs::EqualNoCase(name, section)) found.push_back(i);
    }
    section_blocks_.emplace(std::move(folded), found);
    return found;
}

std::optional<std::string_view> ProfileDocument::Find(std::string_view section, std::string_view key) const {
    const std::string folded_key = dbcs::FoldCase(Trim(key));
    for (const size_t index : BlocksOf(section)) {
        const OpenBlock& block = Open(index);
        if (const auto it = block.keys.find(folded_key); it != block.keys.end()) return block.lines[it->second].Value();
    }
    return std::nullopt;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    ForEachKey(section, [&](const Line& line) { names.emplace_back(line.Name()); });
    return names;
}

std::vector<std::string> ProfileDocument::KeyLines(std::string_view section) const {
    std::vector<std::string> lines;
    ForEachKey(section, [&](const Line& line) {
        std::string text(line.Name());
        text += '=';
        text += line.Value();
        lines.push_back(std::move(text));
    });
    return lines;
}

void ProfileDocument::ForEachKey(std::string_view section, const std::function<void(const Line&)>& visit) const {
    const std::vector<size_t> blocks = BlocksOf(section);
    // One block whose every key is its own (the usual section) needs no
    // record of the names seen.
    if (blocks.size() == 1) {
        const OpenBlock& block = Open(blocks.front());
        const auto key_lines = std::count_if(block.lines.begin(), block.lines.end(),
                                             [](const Line& line) { return line.kind == Kind::kKey; });
        if (static_cast<size_t>(key_lines) == block.keys.size()) {
            for (const Line& line : block.lines)
                if (line.kind == Kind::kKey) visit(line);
            return;
        }
    }
    std::unordered_set<std::string> seen;
    for (const size_t index : blocks) {
        for (const Line& line : Open(index).lines)
            if (line.kind == Kind::kKey && seen.insert(dbcs::FoldCase(line.Name())).second) visit(line);
    }
}

std::vector<std::string> ProfileDocument::SectionNames() const {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    auto add = [&](std::string_view name) {
        if (seen.insert(dbcs::FoldCase(name)).second) names.emplace_back(name);
    };
    for (const Block& block : blocks_) {
        if (block.is_section) add(NameOf(block));
        if (!block.unsplit) continue;
        const size_t end = block.raw_begin + block.raw_size;
        for (std::optional<Header> header = NextHeader(block.raw_begin, end); header;
             header = NextHeader(header->bracket + 1, end))
            add(NameOf(*header));
    }
    return names;
}

size_t ProfileDocument::SectionCount() const {
    if (section_count_) return *section_count_;
    size_t count = 0;
    for (const Block& block : blocks_) {
        count += block.is_section ? 1 : 0;
        if (!block.unsplit) continue;
        const size_t end = block.raw_begin + block.raw_size;
        for (std::optional<Header> header = NextHeader(block.raw_begin, end); header;
             header = NextHeader(header->bracket + 1, end))
            ++count;
    }
    section_count_ = count;
    return count;
}

std::vector<std::string> ProfileDocument::SectionsLookedAt() const {
    std::vector<std::string> names;
    for (const Block& block : blocks_)
        if (block.is_section && block.open) names.emplace_back(NameOf(block));
    return names;
}

ProfileDocument::Ending ProfileDocument::NewLineEnding() const {
    for (const Block& block : blocks_) {
        if (!block.open) {
            const std::string_view raw = RawOf(block);
            const size_t lf = raw.find('\n');
            if (lf != std::string_view::npos) return lf > 0 && raw[lf - 1] == '\r' ? Ending::kCrLf : Ending::kLf;
            continue;
        }
        for (const Line& line : block.open->lines)
            if (line.ending != Ending::kNone) return line.ending;
    }
    return Ending::kCrLf;
}

ProfileDocument::Line* ProfileDocument::LastLine() {
    if (blocks_.empty()) return nullptr;
    // Its last section is cut out first: a block opened into lines must
    // hold no header.
    if (blocks_.back().unsplit) {
        const size_t index = blocks_.size() - 1;
        const size_t end = blocks_[index].raw_begin + blocks_[index].raw_size;
        std::optional<Header> last;
        for (std::optional<Header> header = NextHeader(blocks_[index].raw_begin, end); header;
             header = NextHeader(header->bracket + 1, end))
            last = header;
        if (last) SplitOut(index, *last);
        blocks_.back().unsplit = false;
    }
    OpenBlock& last = Open(blocks_.size() - 1);
    return last.lines.empty() ? nullptr : &last.lines.back();
}

// The file's last line, which had no end, gets one before a line follows.
// After a CR of its own only a CR LF keeps that CR in the line, as a fresh
// read of the file will see it.
void ProfileDocument::EndLine(Line& line, Ending ending) {
    if (line.ending != Ending::kNone) return;
    bytes_ -= line.ByteSize();
    line.ending = (!line.text.empty() && line.text.back() == '\r') ? Ending::kCrLf : ending;
    bytes_ += line.ByteSize();
}

void ProfileDocument::InsertLine(OpenBlock& block, size_t index, std::string text) {
    const Ending ending = NewLineEnding();
    EndLine(block.lines[index - 1], ending);
    Line line = MakeLine(std::move(text), ending);
    bytes_ += line.ByteSize();
    block.lines.insert(block.lines.begin() + static_cast<long>(index), std::move(line));
    block.IndexKeys();
}

void ProfileDocument::AppendSection(std::string_view section, std::string key_line) {
    const Ending ending = NewLineEnding();
    if (Line* last = LastLine()) {
        EndLine(*last, ending);
        if (last->kind != Kind::kBlank) {
            std::vector<Line>& lines = blocks_.back().open->lines;
            lines.push_back(MakeLine("", ending));
            bytes_ += lines.back().ByteSize();
        }
    }
    Block block;
    block.is_section = true;
    block.open = std::make_unique<OpenBlock>();
    block.open->added_name = std::string(section);
    block.open->lines.push_back(MakeLine("[" + block.open->added_name + "]", ending));
    block.open->lines.push_back(MakeLine(std::move(key_line), ending));
    block.open->IndexKeys();
    bytes_ += ByteSizeOf(block);
    blocks_.push_back(std::move(block));
    ForgetSectionBlocks();
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value.substr(0, value.find_first_of("\r\n")));
    std::string key_line = std::string(key) + "=" + std::string(value);
    const std::vector<size_t> blocks = BlocksOf(section);
    if (blocks.empty()) {
        AppendSection(section, std::move(key_line));
        return true;
    }
    const std::string folded_key = dbcs::FoldCase(key);
    for (const size_t index : blocks) {
        OpenBlock& block = Open(index);
        const auto it = block.keys.find(folded_key);
        if (it == block.keys.end()) continue;
        Line& line = block.lines[it->second];
        // Keep the key as it was spelled and the blanks that followed '='.
        std::string text = line.text.substr(0, line.value_begin);
        text += value;
        if (text == line.text) return false;
        bytes_ -= line.ByteSize();
        line = MakeLine(std::move(text), line.ending);
        bytes_ += line.ByteSize();
        return true;
    }
    // Only the first block grows; the blank lines at its end stay between
    // it and the next section.
    OpenBlock& first = Open(blocks.front());
    size_t after = first.lines.size();
    while (after > 1 && first.lines[after - 1].kind == Kind::kBlank) --after;
    InsertLine(first, after, std::move(key_line));
    return true;
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    const std::string folded_key = dbcs::FoldCase(Trim(key));
    bool changed = false;
    for (const size_t index : BlocksOf(section)) {
        OpenBlock& block = Open(index);
        if (!block.keys.contains(folded_key)) continue;
        std::erase_if(block.lines, [&](const Line& line) {
            const bool doomed = line.kind == Kind::kKey && dbcs::FoldCase(line.Name()) == folded_key;
            if (doomed) bytes_ -= line.ByteSize();
            return doomed;
        });
        block.IndexKeys();
        changed = true;
    }
    return changed;
}

bool ProfileDocument::RemoveSection(std::string_view section) {
    const std::vector<size_t> doomed = BlocksOf(section);
    if (doomed.empty()) return false;
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        bytes_ -= ByteSizeOf(blocks_[*it]);
        blocks_.erase(blocks_.begin() + static_cast<long>(*it));
    }
    ForgetSectionBlocks();
    return true;
}

bool ProfileDocument::IsWritableSection(std::string_view section) {
    // A lone lead byte at the end of the name as written would take the
    // closing ']' for its second byte.
    const std::string_view name = Trim(section);
    const size_t last = dbcs::LastCharOffset(name);
    const bool half_at_end = last != std::string_view::npos && last == name.size() - 1 &&
                             cp932::IsLeadByte(static_cast<unsigned char>(name[last]));
    return !HasLineBreak(section) && !half_at_end && dbcs::FindChar(section, ']') == std::string_view::npos;
}

bool ProfileDocument::IsWritableKey(std::string_view key) {
    const std::string_view name = Trim(key);
    return !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           (name.empty() || (name[0] != '[' && name[0] != ';'));
}

}  // namespace win16::kernel
