#include "topic_text.h"

#include "kernel/cp932.h"
#include "user/accessibility/accessible_text.h"

namespace helpview {

win16::user::AccessibleText ReadableText(const TopicView& view, std::optional<SpanRef> selected) {
    win16::user::AccessibleText readable;
    readable.text = win16::cp932::ToUtf8(view.title);
    int length = win16::user::CharacterCount(readable.text);
    for (size_t p = 0; p < view.paragraphs.size(); ++p) {
        readable.text += '\n';
        ++length;
        const std::vector<win16::help::Span>& spans = view.paragraphs[p].spans;
        for (size_t s = 0; s < spans.size(); ++s) {
            const win16::help::Span& span = spans[s];
            const std::string text = win16::cp932::ToUtf8(span.text);
            const int characters = win16::user::CharacterCount(text);
            if (span.link && selected == SpanRef{p + 1, s}) readable.focused_link = static_cast<int>(readable.links.size());
            if (span.link) readable.links.emplace_back(length, length + characters);
            readable.text += text;
            length += characters;
        }
    }
    return readable;
}

std::optional<uint32_t> NthLinkTarget(const TopicView& view, size_t index) {
    for (const win16::help::Paragraph& paragraph : view.paragraphs) {
        for (const win16::help::Span& span : paragraph.spans) {
            if (!span.link) continue;
            if (index == 0) return span.link;
            --index;
        }
    }
    return std::nullopt;
}

}  // namespace helpview
