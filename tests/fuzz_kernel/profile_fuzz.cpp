// Profile parsing and editing: any bytes read back as they were, an edit
// does what it says, every other key keeps its value, and every line that
// the edit does not concern is written back unchanged and in order.
//
// Input: an operation byte, then section, key and value each ended by a
// zero byte, then the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "kernel/dbcs.h"
#include "kernel/profile_document.h"

namespace {

using win16::kernel::ProfileDocument;

struct Line {
    std::string_view text;
    std::string_view ending;
};

std::vector<Line> Lines(std::string_view bytes) {
    std::vector<Line> lines;
    while (!bytes.empty()) {
        const size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back({bytes, {}});
            break;
        }
        const size_t end = lf > 0 && bytes[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back({bytes.substr(0, end), bytes.substr(end, lf + 1 - end)});
        bytes.remove_prefix(lf + 1);
    }
    return lines;
}

// Lines match by their bytes, except that the original's last line may
// gain a line end (LF or CR LF) when a line is added behind it.
bool SameLine(const Line& original, const Line& now) {
    if (!original.ending.empty()) return original.text == now.text && original.ending == now.ending;
    const std::string bytes = std::string(now.text) + std::string(now.ending);
    return bytes == original.text || bytes == std::string(original.text) + "\n" ||
           bytes == std::string(original.text) + "\r\n";
}

// Whether `small` is what is left of `big` with some lines taken out.
bool IsSubsequence(const std::vector<Line>& small, const std::vector<Line>& big) {
    size_t j = 0;
    for (const Line& line : big)
        if (j < small.size() && SameLine(line, small[j])) ++j;
    return j == small.size();
}

std::string_view Take(std::string_view& input) {
    const size_t zero = input.find('\0');
    const std::string_view part = input.substr(0, zero);
    input.remove_prefix(zero == std::string_view::npos ? input.size() : zero + 1);
    return part;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

using Snapshot = std::vector<std::pair<std::pair<std::string, std::string>, std::optional<std::string>>>;

Snapshot AllValues(const ProfileDocument& doc) {
    Snapshot values;
    for (const std::string& section : doc.SectionNames())
        for (const std::string& key : doc.KeyNames(section)) {
            const auto value = doc.Find(section, key);
            values.push_back({{section, key}, value ? std::optional<std::string>(*value) : std::nullopt});
        }
    return values;
}

void CheckOthersKept(const Snapshot& before, const ProfileDocument& after, std::string_view section,
                     std::optional<std::string_view> key) {
    for (const auto& [name, value] : before) {
        const bool concerned = win16::dbcs::EqualNoCase(Trim(name.first), Trim(section)) &&
                               (!key || win16::dbcs::EqualNoCase(Trim(name.second), Trim(*key)));
        if (concerned) continue;
        const auto now = after.Find(name.first, name.second);
        FUZZ_CHECK(now && std::string(*now) == *value);
    }
}

// Where the two differ once their common first and last lines are set
// aside: the lines left of each.
std::pair<size_t, size_t> Middle(const std::vector<Line>& before, const std::vector<Line>& after) {
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && SameLine(before[prefix], after[prefix])) ++prefix;
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           SameLine(before[before.size() - 1 - suffix], after[after.size() - 1 - suffix]))
        ++suffix;
    return {before.size() - prefix - suffix, after.size() - prefix - suffix};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int op = data[0] % 3;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view section = Take(input);
    const std::string_view key = Take(input);
    const std::string_view value = Take(input);
    const std::string_view file = input;

    ProfileDocument doc = ProfileDocument::Parse(std::string(file));
    FUZZ_CHECK(doc.ByteSize() == file.size());
    FUZZ_CHECK(doc.Serialize() == file);
    if (!ProfileDocument::IsWritableSection(section) || !ProfileDocument::IsWritableKey(key)) return 0;
    const Snapshot before = AllValues(doc);

    const std::vector<Line> old_lines = Lines(file);
    if (op == 0) {
        doc.Set(section, key, value);
        const std::string_view expected = Trim(value.substr(0, value.find_first_of("\r\n")));
        const auto found = doc.Find(section, key);
        FUZZ_CHECK(found && *found == expected);
        CheckOthersKept(before, doc, section, key);
    } else if (op == 1) {
        doc.RemoveKey(section, key);
        FUZZ_CHECK(!doc.Find(section, key));
        CheckOthersKept(before, doc, section, key);
    } else {
        doc.RemoveSection(section);
        FUZZ_CHECK(doc.KeyNames(section).empty());
        CheckOthersKept(before, doc, section, std::nullopt);
    }

    const std::string written = doc.Serialize();
    FUZZ_CHECK(doc.ByteSize() == written.size());
    const std::vector<Line> new_lines = Lines(written);
    if (op == 0) {
        // One value rewritten in place, or up to three lines added (an
        // empty line, a header, the key).
        const auto [removed, added] = Middle(old_lines, new_lines);
        FUZZ_CHECK((removed == 1 && added == 1) || (removed == 0 && added >= 1 && added <= 3) ||
                   (removed == 0 && added == 0));
    } else {
        FUZZ_CHECK(IsSubsequence(new_lines, old_lines));
    }

    // What is in memory is what a fresh read of the bytes gives.
    const ProfileDocument reread = ProfileDocument::Parse(written);
    FUZZ_CHECK(reread.Serialize() == written);
    const auto kept = doc.Find(section, key);
    const auto read_back = reread.Find(section, key);
    FUZZ_CHECK(kept.has_value() == read_back.has_value() && (!kept || *kept == *read_back));
    return 0;
}
