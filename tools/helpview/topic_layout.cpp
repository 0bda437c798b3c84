#include "topic_layout.h"

#include <algorithm>

#include "kernel/cp932.h"
#include "kernel/dbcs.h"

namespace helpview {
namespace {

using win16::help::Paragraph;
using win16::help::Span;

// The pieces a line may break between: a word of ASCII, one blank, one
// character of any other kind.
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

class LineBreaker {
public:
    LineBreaker(HDC hdc, const TopicFonts& fonts, int width, TopicLayout& layout)
        : hdc_(hdc), fonts_(fonts), right_(std::max(width - kTopicMargin, kTopicMargin + 1)), layout_(layout) {}

    void Add(const std::string& text, RunStyle style, std::optional<uint32_t> link) {
        SelectObject(hdc_, fonts_.For(style));
        TEXTMETRIC tm{};
        GetTextMetrics(hdc_, &tm);
        line_height_ = std::max(line_height_, static_cast<int>(tm.tmHeight));
        for (const std::string& piece : Pieces(text)) {
            SIZE size{};
            GetTextExtentPoint(hdc_, piece.c_str(), static_cast<int>(piece.size()), &size);
            if (x_ + size.cx > right_ && x_ > kTopicMargin) {
                NewLine();
                line_height_ = tm.tmHeight;
                if (piece == " ") continue;  // a blank where the line breaks is not shown
            }
            Place(piece, size, style, link);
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
    void Place(const std::string& piece, SIZE size, RunStyle style, std::optional<uint32_t> link) {
        if (joinable_ && !layout_.runs.empty()) {
            Run& last = layout_.runs.back();
            if (last.style == style && last.link == link && last.y == y_ && last.x + last.width == x_) {
                last.text += piece;
                last.width += size.cx;
                last.height = std::max(last.height, static_cast<int>(size.cy));
                x_ += size.cx;
                return;
            }
        }
        layout_.runs.push_back(Run{x_, y_, size.cx, size.cy, piece, style, link});
        x_ += size.cx;
        joinable_ = true;
    }

    HDC hdc_;
    const TopicFonts& fonts_;
    int right_;
    TopicLayout& layout_;
    int x_ = kTopicMargin;
    int y_ = kTopicMargin;
    int line_height_ = 0;
    bool joinable_ = false;
};

}  // namespace

TopicView ViewOfTopic(const win16::help::Topic& topic) { return TopicView{topic.context, topic.title, topic.paragraphs}; }

TopicView ListOfTopics(const win16::help::HelpFile& file) {
    TopicView view{std::nullopt, win16::cp932::FromUtf8("索引").value_or("Index"), {}};
    for (const win16::help::Topic& topic : file.topics) {
        view.paragraphs.push_back(Paragraph{{Span{topic.title, topic.context}}});
    }
    return view;
}

TopicLayout LayOutTopic(HDC hdc, const TopicFonts& fonts, const TopicView& view, int width) {
    TopicLayout layout;
    const HGDIOBJ old_font = SelectObject(hdc, fonts.text);
    LineBreaker lines(hdc, fonts, width, layout);
    lines.Add(view.title, RunStyle::kTitle, std::nullopt);
    lines.NewLine();
    lines.Gap(kParagraphGap * 2);
    for (const Paragraph& paragraph : view.paragraphs) {
        for (const Span& span : paragraph.spans) lines.Add(span.text, span.link ? RunStyle::kLink : RunStyle::kText, span.link);
        lines.NewLine();
        lines.Gap(kParagraphGap);
    }
    layout.height = lines.Bottom() + kTopicMargin;
    SelectObject(hdc, old_font);
    return layout;
}

std::optional<uint32_t> LinkAt(const TopicLayout& layout, POINT p) {
    for (const Run& run : layout.runs) {
        if (run.link && p.x >= run.x && p.x < run.x + run.width && p.y >= run.y && p.y < run.y + run.height) return run.link;
    }
    return std::nullopt;
}

}  // namespace helpview
