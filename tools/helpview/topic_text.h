// A topic as a screen reader reads it: the title and the paragraphs, one a
// line, with where each link lies in that text.
#pragma once

#include <cstdint>
#include <optional>

#include "topic_layout.h"
#include "user/accessibility/accessible.h"

namespace helpview {

// `selected`: the link the keyboard is on.
win16::user::AccessibleText ReadableText(const TopicView& view, std::optional<SpanRef> selected);
// The topic that the link of that index (in the order of the text) leads to.
std::optional<uint32_t> NthLinkTarget(const TopicView& view, size_t index);

}  // namespace helpview
