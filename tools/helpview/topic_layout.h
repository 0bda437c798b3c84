// Where the text of a help topic goes: its title, then its paragraphs
// broken into lines to fit a width, links marked so that a click finds
// them. Japanese text breaks between any two characters, other text at
// blanks.
//
// A topic is measured whole but laid out only where it shows: what is kept
// for it is the top of each paragraph, so that a topic of tens of
// thousands of paragraphs costs little more memory than its file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace helpview {

// A topic as shown: a file's topic, or the list of all topics that stands
// for the index when the file names no contents topic.
struct TopicView {
    std::optional<uint32_t> context;  // none: the list of topics
    std::string title;
    std::span<const win16::help::Paragraph> paragraphs;  // a file's topic: the file's own, never copied
    std::shared_ptr<const std::vector<win16::help::Paragraph>> own;  // the list of topics keeps its own
};

// The view refers to `topic`, which must outlive it.
TopicView ViewOfTopic(const win16::help::Topic& topic);
TopicView ListOfTopics(const win16::help::HelpFile& file);

enum class RunStyle { kTitle, kText, kLink };

// A span of a topic as shown: block 0 is the title, block i > 0 the
// paragraph i - 1.
struct SpanRef {
    size_t block = 0;
    size_t span = 0;
    bool operator==(const SpanRef&) const = default;
};

// A piece of one line in one style, at its place (client pixels before
// scrolling).
struct Run {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;  // code page 932
    RunStyle style = RunStyle::kText;
    std::optional<uint32_t> link;
    SpanRef source;  // the span it shows a part of
};

// Where each block of a topic (the title, then each paragraph) begins, and
// where the last one ends.
struct TopicLayout {
    int width = 0;
    std::vector<int> tops;  // one per block, and one more for the end
    int height = 0;         // of all the text, margins included
};

// The fonts a layout measures with and the viewer draws with.
struct TopicFonts {
    HFONT title = 0;
    HFONT text = 0;
    HFONT link = 0;

    HFONT For(RunStyle style) const { return style == RunStyle::kTitle ? title : style == RunStyle::kLink ? link : text; }
};

constexpr int kTopicMargin = 8;
constexpr int kParagraphGap = 6;

TopicLayout MeasureTopic(HDC hdc, const TopicFonts& fonts, const TopicView& view, int width);

// The runs of the blocks that cross the rows [top, bottom) of the layout.
std::vector<Run> RunsBetween(HDC hdc, const TopicFonts& fonts, const TopicView& view, const TopicLayout& layout,
                             int top, int bottom);

// The link under a point, if any, among `runs`.
std::optional<uint32_t> LinkAt(const std::vector<Run>& runs, POINT p);

// The link after (or before) `from` in the order of the text, coming round
// at the end; the first (or last) one without `from`. None when the topic
// has no links.
std::optional<SpanRef> NextLink(const TopicView& view, std::optional<SpanRef> from, bool forward);
std::optional<uint32_t> LinkTarget(const TopicView& view, SpanRef link);

}  // namespace helpview
