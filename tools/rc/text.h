// The contents of quoted strings: program text in code page 932, file names,
// and resource names as Windows stores them.
#pragma once

#include <string>
#include <string_view>

#include "token.h"

namespace rc {

// The bytes a string literal stands for: its UTF-8 text in code page 932,
// with the C escapes \n \t \r \\ \" \' \ooo \xhh and "" for one quote.
std::string CookText(const Token& string);

// A file name as written: backslashes may be doubled or single, either
// separates directories; the text stays UTF-8 for the file system.
std::string CookFileName(const Token& string);

// Names of resources and types are stored upper-case, so that look-ups
// ignore case.
std::string UpperName(std::string_view name);

}  // namespace rc
