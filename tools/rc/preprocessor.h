// The C preprocessor as resource scripts use it: #include of headers of ids,
// object-like #define and #undef, conditionals (#if, #ifdef, #ifndef, #elif,
// #else, #endif), #pragma once, #pragma code_page(65001) and #error.
//
// As the classic resource compiler did, an included .h or .c file contributes
// only its directives: its C declarations are passed over.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "file_reader.h"
#include "lexer.h"
#include "macros.h"

namespace rc {

class Preprocessor {
public:
    // Throws CompileError when the script cannot be read.
    Preprocessor(FileReader& files, const std::string& script_path);
    ~Preprocessor();

    // The next token with every macro replaced; End once the script is done.
    Token Next();

private:
    struct Conditional {
        bool parent_active;
        bool active;
        bool taken;  // some branch of this #if has been chosen
        bool seen_else;
        Token directive;
    };
    struct OpenFile;

    void Open(const std::string& path, const SourceLocation& included_at, bool is_script);
    Token NextUnexpanded();
    bool Active() const;
    void Directive();
    std::vector<Token> RestOfLine();
    void Include(const Token& directive, const std::vector<Token>& args);
    void Define(const Token& directive, const std::vector<Token>& args);
    void Undefine(const Token& directive, const std::vector<Token>& args);
    void Pragma(const std::vector<Token>& args);
    void ConditionalDirective(const Token& directive, const std::vector<Token>& args);
    bool Condition(const Token& directive, const std::vector<Token>& args);
    bool IfdefCondition(const Token& directive, const std::vector<Token>& args) const;

    FileReader& files_;
    MacroTable macros_;
    MacroExpander expander_;
    std::vector<std::unique_ptr<OpenFile>> open_;
    std::set<std::string> included_once_;
    SourceLocation end_where_;
};

}  // namespace rc
