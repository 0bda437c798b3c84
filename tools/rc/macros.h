// Object-like macros from #define, replaced wherever their name appears.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "token.h"

namespace rc {

struct Macro {
    std::vector<Token> body;
    bool function_like = false;  // kept so that a use can be reported clearly
};

using MacroTable = std::unordered_map<std::string, Macro>;

// Replaces macro names in a stream of tokens. As in C, a macro's name
// inside its own replacement stays as it is, so no definition loops.
class MacroExpander {
public:
    explicit MacroExpander(const MacroTable& macros) : macros_(macros) {}

    // `source` gives the unexpanded tokens, one at a time.
    Token Next(const std::function<Token()>& source);

private:
    struct Frame {
        const std::string* name;
        const std::vector<Token>* body;
        size_t pos = 0;
    };

    bool Expanding(const std::string& name) const;
    void Push(const Token& use, const Macro& macro);

    const MacroTable& macros_;
    std::vector<Frame> frames_;
    SourceLocation use_site_;  // expanded tokens are reported where the outermost name stood
    std::string outermost_;
    size_t produced_ = 0;
};

}  // namespace rc
