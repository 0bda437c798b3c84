#include "macros.h"

namespace rc {
namespace {

// Macros that double at each level can produce billions of tokens from a
// few lines; no honest script comes near this.
constexpr size_t kMaxExpansionTokens = 100000;

}  // namespace

Token MacroExpander::Next(const std::function<Token()>& source) {
    for (;;) {
        // An exhausted frame stays until the token after it is asked for, so
        // that its last token cannot reopen it.
        while (!frames_.empty() && frames_.back().pos == frames_.back().body->size()) frames_.pop_back();
        Token t;
        if (frames_.empty()) {
            t = source();
            use_site_ = t.where;
            outermost_ = t.text;
            produced_ = 0;
        } else {
            Frame& top = frames_.back();
            t = (*top.body)[top.pos++];
            t.where = use_site_;
            t.line_start = false;
        }
        if (t.kind != TokenKind::Identifier) return t;
        const auto it = macros_.find(t.text);
        if (it == macros_.end() || Expanding(t.text)) return t;
        Push(t, it->second);
    }
}

bool MacroExpander::Expanding(const std::string& name) const {
    for (const Frame& f : frames_) {
        if (*f.name == name) return true;
    }
    return false;
}

void MacroExpander::Push(const Token& use, const Macro& macro) {
    if (macro.function_like) throw CompileError(use.where, "function-like macro '" + use.text + "' is not supported");
    produced_ += macro.body.size();
    if (produced_ > kMaxExpansionTokens) throw CompileError(use.where, "macro '" + outermost_ + "' expands to too much text");
    const auto it = macros_.find(use.text);
    frames_.push_back(Frame{&it->first, &macro.body, 0});
}

}  // namespace rc
