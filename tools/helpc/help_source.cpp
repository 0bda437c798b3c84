#include "help_source.h"

#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "kernel/cp932.h"

namespace helpc {
namespace {

using win16::help::HelpFile;
using win16::help::Paragraph;
using win16::help::Span;
using win16::help::Topic;

struct Failure {
    SourceError error;
};

[[noreturn]] void Fail(int line, std::string message) { throw Failure{SourceError{line, std::move(message)}}; }

std::string Cp932(std::string_view utf8, int line) {
    std::optional<std::string> text = win16::cp932::FromUtf8(utf8);
    if (!text) Fail(line, "text that code page 932 cannot hold");
    return *text;
}

std::optional<uint32_t> Number(std::string_view text) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

bool EndsWithAny(std::string_view text, std::initializer_list<std::string_view> endings) {
    for (std::string_view ending : endings)
        if (text.ends_with(ending)) return true;
    return false;
}

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> starts) {
    for (std::string_view start : starts)
        if (text.starts_with(start)) return true;
    return false;
}

// Whether a source line keeps the line of its own that it has in the
// source: an item of a list (a link, or a line after a full stop, a
// colon or a link), never a line that only wraps a sentence.
bool KeepsItsOwnLine(std::string_view previous, std::string_view line) {
    return StartsWithAny(line, {"[[", "・", "- ", "* "}) || EndsWithAny(previous, {"。", "：", "！", "？", ":", "]]"});
}

// A link's target and where it was written, checked once all topics are known.
struct LinkUse {
    uint32_t target;
    int line;
};

class SourceParser {
public:
    HelpFile Parse(std::string_view source) {
        int line_number = 0;
        size_t pos = 0;
        while (pos <= source.size()) {
            size_t end = source.find('\n', pos);
            if (end == std::string_view::npos) end = source.size();
            ParseLine(source.substr(pos, end - pos), ++line_number);
            pos = end + 1;
        }
        EndParagraph();
        Check();
        return std::move(file_);
    }

private:
    void ParseLine(std::string_view raw, int line) {
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (!raw.empty() && raw.front() == ';') return;
        const std::string_view text = Trimmed(raw);
        if (text.empty()) {
            EndParagraph();
        } else if (text.front() == '@') {
            Directive(text, line);
        } else if (text.front() == '#') {
            StartTopic(Trimmed(text.substr(1)), line);
        } else {
            AddText(text, line);
        }
    }

    void Directive(std::string_view text, int line) {
        const size_t blank = text.find(' ');
        const std::string_view name = text.substr(0, blank);
        const std::string_view value = blank == std::string_view::npos ? std::string_view() : Trimmed(text.substr(blank));
        if (name == "@title") {
            file_.title = Cp932(value, line);
        } else if (name == "@contents") {
            const std::optional<uint32_t> context = Number(value);
            if (!context) Fail(line, "@contents wants a context number");
            file_.contents = *context;
            contents_line_ = line;
        } else {
            Fail(line, "unknown directive " + std::string(name));
        }
    }

    void StartTopic(std::string_view header, int line) {
        EndParagraph();
        const size_t blank = header.find(' ');
        const std::optional<uint32_t> context = Number(header.substr(0, blank));
        if (!context) Fail(line, "a topic starts with '# NUMBER TITLE'");
        const std::string_view title = blank == std::string_view::npos ? std::string_view() : Trimmed(header.substr(blank));
        if (title.empty()) Fail(line, "the topic has no title");
        if (!seen_.emplace(*context, line).second) {
            Fail(line, "topic " + std::to_string(*context) + " is defined twice (first on line " +
                           std::to_string(seen_[*context]) + ")");
        }
        file_.topics.push_back(Topic{*context, Cp932(title, line), {}});
    }

    void AddText(std::string_view text, int line) {
        if (file_.topics.empty()) Fail(line, "text before the first topic");
        if (previous_line_) {
            if (KeepsItsOwnLine(*previous_line_, text)) {
                AppendPlain("\n", line);
            } else if (IsAscii(previous_line_->back()) && IsAscii(text.front())) {
                AppendPlain(" ", line);
            }
        }
        previous_line_ = std::string(text);
        while (!text.empty()) {
            const size_t open = text.find("[[");
            if (open == std::string_view::npos) {
                AppendPlain(text, line);
                break;
            }
            AppendPlain(text.substr(0, open), line);
            const size_t close = text.find("]]", open);
            if (close == std::string_view::npos) Fail(line, "a link without its closing ]]");
            AppendLink(text.substr(open + 2, close - open - 2), line);
            text.remove_prefix(close + 2);
        }
    }

    void AppendPlain(std::string_view utf8, int line) {
        if (utf8.empty()) return;
        const std::string text = Cp932(utf8, line);
        std::vector<Span>& spans = paragraph_.spans;
        if (!spans.empty() && !spans.back().link) {
            spans.back().text += text;
        } else {
            spans.push_back(Span{text, std::nullopt});
        }
    }

    void AppendLink(std::string_view body, int line) {
        const size_t bar = body.rfind('|');
        if (bar == std::string_view::npos) Fail(line, "a link is written [[text|NUMBER]]");
        const std::optional<uint32_t> target = Number(Trimmed(body.substr(bar + 1)));
        const std::string_view shown = Trimmed(body.substr(0, bar));
        if (!target) Fail(line, "a link's target is a context number");
        if (shown.empty()) Fail(line, "a link without text");
        paragraph_.spans.push_back(Span{Cp932(shown, line), *target});
        links_.push_back(LinkUse{*target, line});
    }

    void EndParagraph() {
        if (!paragraph_.spans.empty()) file_.topics.back().paragraphs.push_back(std::move(paragraph_));
        paragraph_ = Paragraph{};
        previous_line_.reset();
    }

    void Check() {
        if (file_.topics.empty()) Fail(1, "no topics");
        for (const LinkUse& link : links_) {
            if (!seen_.contains(link.target)) Fail(link.line, "a link to topic " + std::to_string(link.target) + ", which is not defined");
        }
        if (file_.contents && !seen_.contains(*file_.contents)) Fail(contents_line_, "@contents names no topic");
    }

    HelpFile file_;
    Paragraph paragraph_;
    std::optional<std::string> previous_line_;  // the paragraph's last source line so far
    std::map<uint32_t, int> seen_;  // context -> the line of its topic
    std::vector<LinkUse> links_;
    int contents_line_ = 0;
};

}  // namespace

std::variant<HelpFile, SourceError> CompileHelpSource(std::string_view utf8) {
    try {
        return SourceParser().Parse(utf8);
    } catch (const Failure& failure) {
        return failure.error;
    }
}

}  // namespace helpc
