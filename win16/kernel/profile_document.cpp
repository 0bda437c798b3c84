#include "kernel/profile_document.h"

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
        line.value_prefix = eq + 1;
        line.value_begin = SkipBlanks(t, eq + 1);
        line.value_end = TrimEnd(t, t.size(), line.value_begin);
    }
    return line;
}

ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
    ProfileDocument doc;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) {
            doc.lines_.push_back(MakeLine(std::string(bytes.substr(pos)), Ending::kNone));
            break;
        }
        const bool cr = lf > pos && bytes[lf - 1] == '\r';
        const size_t end = cr ? lf - 1 : lf;
        doc.lines_.push_back(MakeLine(std::string(bytes.substr(pos, end - pos)), cr ? Ending::kCrLf : Ending::kLf));
        pos = lf + 1;
    }
    return doc;
}

std::string ProfileDocument::Serialize() const {
    size_t total = 0;
    for (const Line& line : lines_) total += line.text.size() + 2;
    std::string out;
    out.reserve(total);
    for (const Line& line : lines_) {
        out += line.text;
        if (line.ending == Ending::kCrLf) out += "\r\n";
        if (line.ending == Ending::kLf) out += '\n';
    }
    return out;
}

template <typename Fn>
void ProfileDocument::ForEachLineOf(std::string_view section, Fn fn) const {
    bool inside = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::kSection) inside = dbcs::EqualNoCase(lines_[i].Name(), section);
        if (inside && !fn(i)) return;
    }
}

std::optional<size_t> ProfileDocument::FindKeyLine(std::string_view section, std::string_view key) const {
    std::optional<size_t> found;
    ForEachLineOf(Trim(section), [&](size_t i) {
        if (lines_[i].kind == Kind::kKey && dbcs::EqualNoCase(lines_[i].Name(), Trim(key))) found = i;
        return !found;
    });
    return found;
}

std::optional<std::string_view> ProfileDocument::Find(std::string_view section, std::string_view key) const {
    const std::optional<size_t> index = FindKeyLine(section, key);
    if (!index) return std::nullopt;
    return lines_[*index].Value();
}

namespace {

void AddOnce(std::vector<std::string>& names, std::string_view name) {
    for (const std::string& known : names)
        if (dbcs::EqualNoCase(known, name)) return;
    names.emplace_back(name);
}

}  // namespace

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    ForEachLineOf(Trim(section), [&](size_t i) {
        if (lines_[i].kind == Kind::kKey) AddOnce(names, lines_[i].Name());
        return true;
    });
    return names;
}

std::vector<std::string> ProfileDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (line.kind == Kind::kSection) AddOnce(names, line.Name());
    return names;
}

ProfileDocument::Ending ProfileDocument::NewLineEnding() const {
    for (const Line& line : lines_)
        if (line.ending != Ending::kNone) return line.ending;
    return Ending::kCrLf;
}

void ProfileDocument::Insert(size_t index, std::string text) {
    const Ending ending = NewLineEnding();
    // The line before may have been the file's last, without an end: it
    // gets one. After a CR of its own only a CR LF keeps that CR in the
    // line, as a fresh read of the file will see it.
    if (index > 0 && lines_[index - 1].ending == Ending::kNone) {
        Line& before = lines_[index - 1];
        before.ending = (!before.text.empty() && before.text.back() == '\r') ? Ending::kCrLf : ending;
    }
    lines_.insert(lines_.begin() + static_cast<long>(index), MakeLine(std::move(text), ending));
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value.substr(0, value.find_first_of("\r\n")));
    if (const std::optional<size_t> index = FindKeyLine(section, key)) {
        Line& line = lines_[*index];
        // Keep the key as it was spelled and the blanks that followed '='.
        std::string text = line.text.substr(0, line.value_begin);
        text += value;
        if (text == line.text) return false;
        line = MakeLine(std::move(text), line.ending);
        return true;
    }
    std::string key_line = std::string(key) + "=" + std::string(value);
    std::optional<size_t> last_of_section;
    bool seen_header = false;
    ForEachLineOf(section, [&](size_t i) {
        // Only the first block grows; the blank lines at its end stay
        // between it and the next section.
        if (lines_[i].kind == Kind::kSection && seen_header) return false;
        seen_header = true;
        if (lines_[i].kind != Kind::kBlank) last_of_section = i;
        return true;
    });
    if (last_of_section) {
        Insert(*last_of_section + 1, std::move(key_line));
        return true;
    }
    if (!lines_.empty() && lines_.back().kind != Kind::kBlank) Insert(lines_.size(), "");
    Insert(lines_.size(), "[" + std::string(section) + "]");
    Insert(lines_.size(), std::move(key_line));
    return true;
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    std::vector<size_t> doomed;
    ForEachLineOf(Trim(section), [&](size_t i) {
        if (lines_[i].kind == Kind::kKey && dbcs::EqualNoCase(lines_[i].Name(), Trim(key))) doomed.push_back(i);
        return true;
    });
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) lines_.erase(lines_.begin() + static_cast<long>(*it));
    return !doomed.empty();
}

bool ProfileDocument::RemoveSection(std::string_view section) {
    std::vector<Line> kept;
    bool inside = false;
    for (Line& line : lines_) {
        if (line.kind == Kind::kSection) inside = dbcs::EqualNoCase(line.Name(), Trim(section));
        if (!inside) kept.push_back(std::move(line));
    }
    const bool changed = kept.size() != lines_.size();
    lines_ = std::move(kept);
    return changed;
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
