#include "kernel/profile_document.h"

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
        // ']' can be the second byte of a double-byte character.
        size_t close = dbcs::FindChar(t, ']', start + 1);
        if (close == std::string_view::npos) close = t.size();
        line.name_begin = SkipBlanks(t, start + 1);
        line.name_end = TrimEnd(t, close, line.name_begin);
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

bool IsHeaderText(std::string_view text) {
    const size_t start = SkipBlanks(text, 0);
    return start < text.size() && text[start] == '[';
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

void ProfileDocument::Block::Open() {
    if (opened) return;
    lines = SplitLines(raw);
    raw = std::string();
    opened = true;
    IndexKeys();
}

void ProfileDocument::Block::IndexKeys() {
    keys.clear();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Kind::kKey) keys.emplace(dbcs::FoldCase(lines[i].Name()), i);
}

size_t ProfileDocument::Block::ByteSize() const {
    if (!opened) return raw.size();
    size_t total = 0;
    for (const Line& line : lines) total += line.ByteSize();
    return total;
}

const ProfileDocument::Line* ProfileDocument::Block::FindKey(const std::string& folded_key) const {
    const auto it = keys.find(folded_key);
    return it != keys.end() ? &lines[it->second] : nullptr;
}

void ProfileDocument::AddBlock(Block block) {
    if (block.is_section) sections_[dbcs::FoldCase(block.name)].push_back(blocks_.size());
    blocks_.push_back(std::move(block));
}

void ProfileDocument::IndexSections() {
    sections_.clear();
    for (size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i].is_section) sections_[dbcs::FoldCase(blocks_[i].name)].push_back(i);
}

ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
    ProfileDocument doc;
    doc.bytes_ = bytes.size();
    Block block;
    size_t block_start = 0;
    auto finish = [&](size_t end) {
        block.raw = std::string(bytes.substr(block_start, end - block_start));
        if (block.is_section || !block.raw.empty()) doc.AddBlock(std::move(block));
        block = Block();
        block_start = end;
    };
    for (size_t pos = 0; pos < bytes.size();) {
        const RawLine raw = NextLine(bytes, pos);
        if (IsHeaderText(raw.text)) {
            finish(pos);
            block.is_section = true;
            block.name = std::string(MakeLine(std::string(raw.text), Ending::kNone).Name());
        }
        pos = raw.next;
    }
    finish(bytes.size());
    return doc;
}

std::string ProfileDocument::Serialize() const {
    std::string out;
    out.reserve(bytes_);
    for (const Block& block : blocks_) {
        if (!block.opened) {
            out += block.raw;
            continue;
        }
        for (const Line& line : block.lines) {
            out += line.text;
            if (line.ending == Ending::kCrLf) out += "\r\n";
            if (line.ending == Ending::kLf) out += '\n';
        }
    }
    return out;
}

const std::vector<size_t>* ProfileDocument::BlocksOf(std::string_view section) const {
    const auto it = sections_.find(dbcs::FoldCase(Trim(section)));
    return it != sections_.end() ? &it->second : nullptr;
}

std::optional<std::string_view> ProfileDocument::Find(std::string_view section, std::string_view key) const {
    const std::vector<size_t>* blocks = BlocksOf(section);
    if (blocks == nullptr) return std::nullopt;
    const std::string folded_key = dbcs::FoldCase(Trim(key));
    for (const size_t index : *blocks) {
        blocks_[index].Open();
        if (const Line* line = blocks_[index].FindKey(folded_key)) return line->Value();
    }
    return std::nullopt;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const std::vector<size_t>* blocks = BlocksOf(section);
    if (blocks == nullptr) return names;
    std::unordered_set<std::string> seen;
    for (const size_t index : *blocks) {
        blocks_[index].Open();
        for (const Line& line : blocks_[index].lines)
            if (line.kind == Kind::kKey && seen.insert(dbcs::FoldCase(line.Name())).second)
                names.emplace_back(line.Name());
    }
    return names;
}

std::vector<std::string> ProfileDocument::SectionNames() const {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Block& block : blocks_)
        if (block.is_section && seen.insert(dbcs::FoldCase(block.name)).second) names.push_back(block.name);
    return names;
}

ProfileDocument::Ending ProfileDocument::NewLineEnding() const {
    for (const Block& block : blocks_) {
        if (!block.opened) {
            const size_t lf = block.raw.find('\n');
            if (lf != std::string::npos) return lf > 0 && block.raw[lf - 1] == '\r' ? Ending::kCrLf : Ending::kLf;
            continue;
        }
        for (const Line& line : block.lines)
            if (line.ending != Ending::kNone) return line.ending;
    }
    return Ending::kCrLf;
}

ProfileDocument::Line* ProfileDocument::LastLine() {
    if (blocks_.empty()) return nullptr;
    blocks_.back().Open();
    return blocks_.back().lines.empty() ? nullptr : &blocks_.back().lines.back();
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

void ProfileDocument::InsertLine(Block& block, size_t index, std::string text) {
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
            blocks_.back().lines.push_back(MakeLine("", ending));
            bytes_ += blocks_.back().lines.back().ByteSize();
        }
    }
    Block block;
    block.is_section = true;
    block.name = std::string(section);
    block.opened = true;
    block.lines.push_back(MakeLine("[" + block.name + "]", ending));
    block.lines.push_back(MakeLine(std::move(key_line), ending));
    block.IndexKeys();
    bytes_ += block.ByteSize();
    AddBlock(std::move(block));
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value.substr(0, value.find_first_of("\r\n")));
    std::string key_line = std::string(key) + "=" + std::string(value);
    const std::vector<size_t>* blocks = BlocksOf(section);
    if (blocks == nullptr) {
        AppendSection(section, std::move(key_line));
        return true;
    }
    const std::string folded_key = dbcs::FoldCase(key);
    for (const size_t index : *blocks) {
        Block& block = blocks_[index];
        block.Open();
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
    Block& first = blocks_[blocks->front()];
    size_t after = first.lines.size();
    while (after > 1 && first.lines[after - 1].kind == Kind::kBlank) --after;
    InsertLine(first, after, std::move(key_line));
    return true;
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    const std::vector<size_t>* blocks = BlocksOf(section);
    if (blocks == nullptr) return false;
    const std::string folded_key = dbcs::FoldCase(Trim(key));
    bool changed = false;
    for (const size_t index : *blocks) {
        Block& block = blocks_[index];
        block.Open();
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
    const std::string folded = dbcs::FoldCase(Trim(section));
    if (!sections_.contains(folded)) return false;
    std::erase_if(blocks_, [&](const Block& block) {
        const bool doomed = block.is_section && dbcs::FoldCase(block.name) == folded;
        if (doomed) bytes_ -= block.ByteSize();
        return doomed;
    });
    IndexSections();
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
