// Help files: topics with a context number, a title and paragraphs whose
// spans are plain text or links to other topics. The compiler (tools/helpc)
// writes them, the viewer reads them; text is code page 932.
//
// The bytes, little-endian: "W16HLP", WORD version (1), the title, BYTE 1
// and a DWORD contents topic (or BYTE 0), WORD topic count; per topic DWORD
// context, title, WORD paragraph count; per paragraph WORD span count; per
// span BYTE kind (0 text, 1 link), for a link its DWORD target, the text.
// Strings are a WORD length and that many bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win16::help {

struct Span {
    std::string text;
    std::optional<uint32_t> link;  // the topic a link leads to
};

struct Paragraph {
    std::vector<Span> spans;
};

struct Topic {
    uint32_t context = 0;
    std::string title;
    std::vector<Paragraph> paragraphs;
};

struct HelpFile {
    std::string title;
    std::optional<uint32_t> contents;  // the topic the index shows; none: a list of all topics
    std::vector<Topic> topics;

    const Topic* Find(uint32_t context) const;
};

std::vector<uint8_t> EncodeHelpFile(const HelpFile& file);
// None when the bytes are no help file or end too soon.
std::optional<HelpFile> DecodeHelpFile(std::span<const uint8_t> bytes);
// Far more than the help of a small program needs.
constexpr size_t kMaxHelpFileBytes = 16u << 20;

// Reads and decodes a file (a Unix path): none when it is not a regular
// file, is larger than kMaxHelpFileBytes, or is no help file.
std::optional<HelpFile> ReadHelpFile(const std::string& unix_path);

}  // namespace win16::help
