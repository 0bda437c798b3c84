#include "help/help_file.h"

#include <limits>

#include "kernel/regular_file.h"

namespace win16::help {
namespace {

constexpr char kMagic[] = "W16HLP";
constexpr size_t kMagicSize = 6;
constexpr uint16_t kVersion = 1;

class Writer {
public:
    void Byte(uint8_t b) { out_.push_back(b); }
    void Word(uint16_t w) {
        Byte(static_cast<uint8_t>(w));
        Byte(static_cast<uint8_t>(w >> 8));
    }
    void Dword(uint32_t d) {
        Word(static_cast<uint16_t>(d));
        Word(static_cast<uint16_t>(d >> 16));
    }
    void String(const std::string& s) {
        const size_t size = std::min<size_t>(s.size(), std::numeric_limits<uint16_t>::max());
        Word(static_cast<uint16_t>(size));
        out_.insert(out_.end(), s.begin(), s.begin() + static_cast<long>(size));
    }
    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
};

// Once a read runs past the end, every later one fails too.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    void Fail() { ok_ = false; }
    uint8_t Byte() { return Need(1) ? bytes_[pos_++] : 0; }
    uint16_t Word() {
        const uint8_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
    uint32_t Dword() {
        const uint16_t lo = Word();
        return lo | (static_cast<uint32_t>(Word()) << 16);
    }
    std::string String() {
        const uint16_t size = Word();
        if (!Need(size)) return {};
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        return s;
    }

private:
    bool Need(size_t count) {
        if (ok_ && bytes_.size() - pos_ >= count) return true;
        ok_ = false;
        return false;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

Paragraph ReadParagraph(Reader& in) {
    Paragraph paragraph;
    const uint16_t spans = in.Word();
    for (uint16_t i = 0; i < spans && in.Ok(); ++i) {
        Span span;
        const uint8_t kind = in.Byte();
        if (kind == 1) {
            span.link = in.Dword();
        } else if (kind != 0) {
            in.Fail();
            return paragraph;
        }
        span.text = in.String();
        paragraph.spans.push_back(std::move(span));
    }
    return paragraph;
}

}  // namespace

const Topic* HelpFile::Find(uint32_t context) const {
    for (const Topic& topic : topics)
        if (topic.context == context) return &topic;
    return nullptr;
}

std::vector<uint8_t> EncodeHelpFile(const HelpFile& file) {
    Writer out;
    for (size_t i = 0; i < kMagicSize; ++i) out.Byte(static_cast<uint8_t>(kMagic[i]));
    out.Word(kVersion);
    out.String(file.title);
    out.Byte(file.contents ? 1 : 0);
    if (file.contents) out.Dword(*file.contents);
    out.Word(static_cast<uint16_t>(file.topics.size()));
    for (const Topic& topic : file.topics) {
        out.Dword(topic.context);
        out.String(topic.title);
        out.Word(static_cast<uint16_t>(topic.paragraphs.size()));
        for (const Paragraph& paragraph : topic.paragraphs) {
            out.Word(static_cast<uint16_t>(paragraph.spans.size()));
            for (const Span& span : paragraph.spans) {
                out.Byte(span.link ? 1 : 0);
                if (span.link) out.Dword(*span.link);
                out.String(span.text);
            }
        }
    }
    return out.Take();
}

std::optional<HelpFile> DecodeHelpFile(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    for (size_t i = 0; i < kMagicSize; ++i) {
        if (in.Byte() != static_cast<uint8_t>(kMagic[i])) return std::nullopt;
    }
    if (in.Word() != kVersion) return std::nullopt;
    HelpFile file;
    file.title = in.String();
    const uint8_t has_contents = in.Byte();
    if (has_contents > 1) return std::nullopt;
    if (has_contents == 1) file.contents = in.Dword();
    const uint16_t topics = in.Word();
    for (uint16_t t = 0; t < topics && in.Ok(); ++t) {
        Topic topic;
        topic.context = in.Dword();
        topic.title = in.String();
        const uint16_t paragraphs = in.Word();
        for (uint16_t p = 0; p < paragraphs && in.Ok(); ++p) topic.paragraphs.push_back(ReadParagraph(in));
        file.topics.push_back(std::move(topic));
    }
    if (!in.Ok() || !in.AtEnd()) return std::nullopt;
    return file;
}

std::optional<HelpFile> ReadHelpFile(const std::string& unix_path) {
    const std::optional<std::vector<uint8_t>> bytes = kernel::ReadBoundedFile(unix_path, kMaxHelpFileBytes);
    if (!bytes) return std::nullopt;
    return DecodeHelpFile(*bytes);
}

}  // namespace win16::help
