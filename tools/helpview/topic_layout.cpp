#include "topic_layout.h"

#include <algorithm>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"

namespace helpview {
namespace {

using win16::help::Paragraph;
using win16::help::Span;

// The pieces a line may break between: a word of ASCII, one blank, a line
// break, one character of any other kind.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t end = i + win16::dbcs::CharLength(text, i);
        if (c > ' ' && c < 0x80) {
            while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ' && static_cast<unsigned char>(text[end]) < 0x80) ++end;
        }
        pieces.push_back(text.substr(i, end - i));
        i = end;
    }
    return pieces;
}

std::vector<std::string> Cp932Characters(const char* utf8) {
    std::vector<std::string> characters;
    const std::string text = win16::cp932::FromUtf8(utf8).value_or("");
    for (size_t i = 0; i < text.size(); i += win16::dbcs::CharLength(text, i)) {
        characters.push_back(text.substr(i, win16::dbcs::CharLength(text, i)));
    }
    return characters;
}

bool IsOneOf(const std::string& piece, const std::vector<std::string>& characters) {
    return std::find(characters.begin(), characters.end(), piece) != characters.end();
}

// Kinsoku: what a Japanese line may not begin with (closing marks, small
// kana, the long-vowel mark) and may not end with (opening marks).
bool MayNotBeginALine(const std::string& piece) {
    static const std::vector<std::string> marks =
        Cp932Characters("、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝」』】〕〉》’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ｡､･ｰ｣ｧｨｩｪｫｬｭｮｯ");
    return IsOneOf(piece, marks);
}

bool MayNotEndALine(const std::string& piece) {
    static const std::vector<std::string> marks = Cp932Characters("（［｛「『【〔〈《‘“｢");
    return IsOneOf(piece, marks);
}

// The pieces that must stay on one line together: an opening mark with
// what follows it, a character with the closing marks after it.
std::vector<std::vector<std::string>> Units(const std::string& text) {
    std::vector<std::vector<std::string>> units;
    for (std::string& piece : Pieces(text)) {
        const bool joins = !units.empty() && piece != " " && piece != "\n" && units.back().back() != "\n" &&
                           units.back().back() != " " && (MayNotBeginALine(piece) || MayNotEndALine(units.back().back()));
        if (joins) {
            units.back().push_back(std::move(piece));
        } else {
            units.push_back({std::move(piece)});
        }
    }
    return units;
}

// Breaks blocks into lines from a given height on; with no runs to fill it
// only measures.
class LineBreaker {
public:
    LineBreaker(HDC hdc, const TopicFonts& fonts, int width, int top, std::vector<Run>* runs)
        : hdc_(hdc), fonts_(fonts), right_(std::max(width - kTopicMargin, kTopicMargin + 1)), runs_(runs), y_(top) {}

    void Add(const std::string& text, RunStyle style, std::optional<uint32_t> link, SpanRef source) {
        SelectObject(hdc_, fonts_.For(style));
        TEXTMETRIC tm{};
        GetTextMetrics(hdc_, &tm);
        line_height_ = std::max(line_height_, static_cast<int>(tm.tmHeight));
        for (const std::vector<std::string>& unit : Units(text)) {
            if (unit.front() == "\n") {
                NewLine();
                line_height_ = tm.tmHeight;
                continue;
            }
            std::vector<SIZE> sizes(unit.size());
            int width = 0;
            for (size_t i = 0; i < unit.size(); ++i) {
                GetTextExtentPoint(hdc_, unit[i].c_str(), static_cast<int>(unit[i].size()), &sizes[i]);
                width += sizes[i].cx;
            }
            // A closing mark that begins a span (after a link) hangs at
            // the end of the line rather than begin the next one.
            if (x_ + width > right_ && x_ > kTopicMargin && !MayNotBeginALine(unit.front())) {
                NewLine();
                line_height_ = tm.tmHeight;
                if (unit.front() == " ") continue;  // a blank where the line breaks is not shown
            }
            for (size_t i = 0; i < unit.size(); ++i) Place(unit[i], sizes[i], style, link, source);
        }
    }

    void NewLine() {
        y_ += line_height_;
        x_ = kTopicMargin;
        line_height_ = 0;
        joinable_ = false;
    }

    void Gap(int pixels) { y_ += pixels; }
    int Bottom() const { return y_ + line_height_; }

private:
    // Pieces of one style side by side make one run.
    void Place(const std::string& piece, SIZE size, RunStyle style, std::optional<uint32_t> link, SpanRef source) {
        if (runs_ == nullptr) {
            x_ += size.cx;
            return;
        }
        if (joinable_ && !runs_->empty()) {
            Run& last = runs_->back();
            if (last.source == source && last.y == y_ && last.x + last.width == x_) {
                last.text += piece;
                last.width += size.cx;
                last.height = std::max(last.height, static_cast<int>(size.cy));
                x_ += size.cx;
                return;
            }
        }
        runs_->push_back(Run{x_, y_, size.cx, size.cy, piece, style, link, source});
        x_ += size.cx;
        joinable_ = true;
    }

    HDC hdc_;
    const TopicFonts& fonts_;
    int right_;
    std::vector<Run>* runs_;
    int x_ = kTopicMargin;
    int y_;
    int line_height_ = 0;
    bool joinable_ = false;
};

// Block 0 is the title, block i > 0 the paragraph i - 1; each ends with a
// new line and its gap.
void AddBlock(LineBreaker& lines, const TopicView& view, size_t block) {
    if (block == 0) {
        lines.Add(view.title, RunStyle::kTitle, std::nullopt, SpanRef{0, 0});
        lines.NewLine();
        lines.Gap(kParagraphGap * 2);
        return;
    }
    const std::vector<Span>& spans = view.paragraphs[block - 1].spans;
    for (size_t i = 0; i < spans.size(); ++i) {
        lines.Add(spans[i].text, spans[i].link ? RunStyle::kLink : RunStyle::kText, spans[i].link, SpanRef{block, i});
    }
    lines.NewLine();
    lines.Gap(kParagraphGap);
}

// Measures with the text font selected, as the lines expect, and puts the
// DC's font back afterwards.
template <typename Work>
void WithTextFont(HDC hdc, const TopicFonts& fonts, Work work) {
    const HGDIOBJ old_font = SelectObject(hdc, fonts.text);
    work();
    SelectObject(hdc, old_font);
}

}  // namespace

TopicView ViewOfTopic(const win16::help::Topic& topic) { return TopicView{topic.context, topic.title, topic.paragraphs, nullptr}; }

TopicView ListOfTopics(const win16::help::HelpFile& file) {
    auto list = std::make_shared<std::vector<Paragraph>>();
    for (const win16::help::Topic& topic : file.topics) list->push_back(Paragraph{{Span{topic.title, topic.context}}});
    return TopicView{std::nullopt, win16::cp932::FromUtf8("索引").value_or("Index"), *list, list};
}

TopicLayout MeasureTopic(HDC hdc, const TopicFonts& fonts, const TopicView& view, int width) {
    TopicLayout layout;
    layout.width = width;
    layout.tops.reserve(view.paragraphs.size() + 2);
    WithTextFont(hdc, fonts, [&] {
        LineBreaker lines(hdc, fonts, width, kTopicMargin, nullptr);
        for (size_t block = 0; block <= view.paragraphs.size(); ++block) {
            layout.tops.push_back(lines.Bottom());
            AddBlock(lines, view, block);
        }
        layout.tops.push_back(lines.Bottom());
    });
    layout.height = layout.tops.back() + kTopicMargin;
    return layout;
}

std::vector<Run> RunsBetween(HDC hdc, const TopicFonts& fonts, const TopicView& view, const TopicLayout& layout,
                             int top, int bottom) {
    std::vector<Run> runs;
    if (layout.tops.size() < 2) return runs;
    // The first block that ends below `top`.
    const auto first = std::upper_bound(layout.tops.begin() + 1, layout.tops.end(), top);
    WithTextFont(hdc, fonts, [&] {
        for (size_t block = static_cast<size_t>(first - layout.tops.begin()) - 1;
             block + 1 < layout.tops.size() && layout.tops[block] < bottom; ++block) {
            LineBreaker lines(hdc, fonts, layout.width, layout.tops[block], &runs);
            AddBlock(lines, view, block);
        }
    });
    return runs;
}

std::optional<uint32_t> LinkAt(const std::vector<Run>& runs, POINT p) {
    for (const Run& run : runs) {
        if (run.link && p.x >= run.x && p.x < run.x + run.width && p.y >= run.y && p.y < run.y + run.height) return run.link;
    }
    return std::nullopt;
}

std::optional<uint32_t> LinkTarget(const TopicView& view, SpanRef link) {
    if (link.block == 0 || link.block > view.paragraphs.size()) return std::nullopt;
    const std::vector<Span>& spans = view.paragraphs[link.block - 1].spans;
    return link.span < spans.size() ? spans[link.span].link : std::nullopt;
}

std::optional<SpanRef> NextLink(const TopicView& view, std::optional<SpanRef> from, bool forward) {
    std::vector<SpanRef> links;
    for (size_t p = 0; p < view.paragraphs.size(); ++p) {
        for (size_t i = 0; i < view.paragraphs[p].spans.size(); ++i) {
            if (view.paragraphs[p].spans[i].link) links.push_back(SpanRef{p + 1, i});
        }
    }
    if (links.empty()) return std::nullopt;
    const auto at = from ? std::find(links.begin(), links.end(), *from) : links.end();
    if (at == links.end()) return forward ? links.front() : links.back();
    if (forward) return std::next(at) == links.end() ? links.front() : *std::next(at);
    return at == links.begin() ? links.back() : *std::prev(at);
}

}  // namespace helpview
