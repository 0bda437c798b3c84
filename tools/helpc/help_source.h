// The readable source of a help file (UTF-8):
//
//   ; a comment
//   @title   the help file's title
//   @contents 1000          the topic that the index shows (optional)
//   # 1000 Contents         a topic: its context number and its title
//   Text of a paragraph, which may run over several lines and hold
//   links: [[the text shown|3000]] leads to topic 3000.
//                           (a blank line ends a paragraph)
//
// Lines of a paragraph join with a blank between two ASCII characters and
// without one where Japanese text meets (there are no spaces in it), but a
// list stays one item per line: a line that begins with a link or a list
// mark (・, "- ", "* "), or follows one that ends with a full stop, a colon
// (。：！？:) or a link, keeps a line of its own (a "\n" in the text).
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "help/help_file.h"

namespace helpc {

struct SourceError {
    int line = 0;
    std::string message;
};

// The help file, its text in code page 932, or the first error found.
std::variant<win16::help::HelpFile, SourceError> CompileHelpSource(std::string_view utf8);

}  // namespace helpc
