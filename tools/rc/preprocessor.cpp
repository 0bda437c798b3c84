#include "preprocessor.h"

#include <cctype>

#include "expression.h"
#include "windows_constants.h"

namespace rc {

struct Preprocessor::OpenFile {
    std::string path;
    Lexer lexer;
    bool directives_only;
    std::vector<Preprocessor::Conditional> conditions;
};

namespace {

constexpr size_t kMaxIncludeDepth = 32;
constexpr uint32_t kUtf8CodePage = 65001;

bool IsHeaderOrCSource(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "h" || ext == "c";
}

Token NumberToken(uint32_t value) {
    Token t;
    t.kind = TokenKind::Number;
    t.text = std::to_string(value);
    return t;
}

std::string JoinSpelling(const std::vector<Token>& tokens, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < tokens.size(); ++i) {
        if (!out.empty() && tokens[i].space_before) out += ' ';
        out += tokens[i].kind == TokenKind::String ? "\"" + tokens[i].text + "\"" : tokens[i].text;
    }
    return out;
}

}  // namespace

Preprocessor::Preprocessor(FileReader& files, const std::string& script_path) : files_(files), expander_(macros_) {
    for (const WindowsConstant& c : WindowsConstants()) macros_[std::string(c.name)].body = {NumberToken(c.value)};
    Open(script_path, SourceLocation{std::make_shared<const std::string>(script_path), 0}, true);
}

Preprocessor::~Preprocessor() = default;

void Preprocessor::Open(const std::string& path, const SourceLocation& included_at, bool is_script) {
    if (open_.size() >= kMaxIncludeDepth) throw CompileError(included_at, "#include nests too deeply");
    std::optional<std::string> text = files_.Read(path);
    if (!text) throw CompileError(included_at, is_script ? "cannot open the script" : "cannot open include file '" + path + "'");
    auto name = std::make_shared<const std::string>(path);
    const bool directives_only = !is_script && IsHeaderOrCSource(path);
    open_.push_back(std::make_unique<OpenFile>(OpenFile{path, Lexer(name, std::move(*text)), directives_only, {}}));
    end_where_ = SourceLocation{name, 0};
}

Token Preprocessor::Next() {
    Token t = expander_.Next([this] { return NextUnexpanded(); });
    if (t.kind == TokenKind::Invalid) throw CompileError(t.where, t.text);
    return t;
}

bool Preprocessor::Active() const {
    const auto& conditions = open_.back()->conditions;
    return conditions.empty() || conditions.back().active;
}

Token Preprocessor::NextUnexpanded() {
    while (!open_.empty()) {
        OpenFile& file = *open_.back();
        Token t = file.lexer.Next();
        if (t.kind == TokenKind::End) {
            if (!file.conditions.empty()) {
                const Token& d = file.conditions.back().directive;
                throw CompileError(d.where, "#" + d.text + " without #endif");
            }
            end_where_ = t.where;
            open_.pop_back();
            continue;
        }
        if (t.IsPunct("#") && t.line_start) {
            Directive();
            continue;
        }
        if (!Active() || file.directives_only) continue;
        return t;
    }
    Token end;
    end.where = end_where_;
    return end;
}

std::vector<Token> Preprocessor::RestOfLine() {
    Lexer& lexer = open_.back()->lexer;
    std::vector<Token> line;
    while (lexer.Peek().kind != TokenKind::End && !lexer.Peek().line_start) line.push_back(lexer.Next());
    return line;
}

void Preprocessor::Directive() {
    std::vector<Token> line = RestOfLine();
    if (line.empty()) return;  // a lone '#' is allowed
    const Token directive = line.front();
    line.erase(line.begin());
    const std::string& name = directive.text;
    if (directive.kind == TokenKind::Identifier &&
        (name == "if" || name == "ifdef" || name == "ifndef" || name == "elif" || name == "else" || name == "endif")) {
        ConditionalDirective(directive, line);
        return;
    }
    if (!Active()) return;
    if (name == "define") Define(directive, line);
    else if (name == "undef") Undefine(directive, line);
    else if (name == "include") Include(directive, line);
    else if (name == "pragma") Pragma(line);
    else if (name == "error") throw CompileError(directive.where, "#error " + JoinSpelling(line, 0, line.size()));
    else throw CompileError(directive.where, "unsupported preprocessor directive '#" + directive.text + "'");
}

void Preprocessor::Define(const Token& directive, const std::vector<Token>& args) {
    if (args.empty() || args[0].kind != TokenKind::Identifier) {
        throw CompileError(directive.where, "#define needs a macro name");
    }
    Macro macro;
    macro.function_like = args.size() > 1 && args[1].IsPunct("(") && !args[1].space_before;
    if (!macro.function_like) macro.body.assign(args.begin() + 1, args.end());
    macros_[args[0].text] = std::move(macro);
}

void Preprocessor::Undefine(const Token& directive, const std::vector<Token>& args) {
    if (args.empty() || args[0].kind != TokenKind::Identifier) throw CompileError(directive.where, "#undef needs a macro name");
    macros_.erase(args[0].text);
}

void Preprocessor::Include(const Token& directive, const std::vector<Token>& args) {
    if (args.size() == 1 && args[0].kind == TokenKind::String) {
        const std::string path = ResolveRelativeTo(open_.back()->path, args[0].text);
        if (!included_once_.contains(path)) Open(path, directive.where, false);
        return;
    }
    if (args.size() >= 2 && args.front().IsPunct("<") && args.back().IsPunct(">")) {
        const std::string header = JoinSpelling(args, 1, args.size() - 1);
        if (IsWindowsHeader(header)) return;  // its constants are built in
        throw CompileError(directive.where, "unknown system header <" + header + ">");
    }
    throw CompileError(directive.where, "#include needs a file name in quotes");
}

void Preprocessor::Pragma(const std::vector<Token>& args) {
    if (args.empty()) return;
    if (args[0].Is(TokenKind::Identifier, "once")) {
        included_once_.insert(open_.back()->path);
        return;
    }
    if (!args[0].Is(TokenKind::Identifier, "code_page")) return;  // other pragmas concern other tools
    const bool utf8 = args.size() == 4 && args[1].IsPunct("(") && args[2].kind == TokenKind::Number &&
                      NumberValue(args[2]) == kUtf8CodePage && args[3].IsPunct(")");
    if (!utf8) throw CompileError(args[0].where, "scripts are UTF-8: only #pragma code_page(65001) is accepted");
}

void Preprocessor::ConditionalDirective(const Token& directive, const std::vector<Token>& args) {
    auto& conditions = open_.back()->conditions;
    const std::string& name = directive.text;
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        const bool parent = Active();
        const bool value = parent && (name == "if" ? Condition(directive, args) : IfdefCondition(directive, args));
        conditions.push_back({parent, value, value, false, directive});
        return;
    }
    if (conditions.empty()) throw CompileError(directive.where, "#" + name + " without #if");
    auto& c = conditions.back();
    if (name == "endif") {
        conditions.pop_back();
        return;
    }
    if (c.seen_else) throw CompileError(directive.where, "#" + name + " after #else");
    if (name == "else") {
        c.seen_else = true;
        c.active = c.parent_active && !c.taken;
    } else {  // elif
        c.active = c.parent_active && !c.taken && Condition(directive, args);
    }
    c.taken = c.taken || c.active;
}

bool Preprocessor::IfdefCondition(const Token& directive, const std::vector<Token>& args) const {
    if (args.empty() || args[0].kind != TokenKind::Identifier) {
        throw CompileError(directive.where, "#" + directive.text + " needs a macro name");
    }
    return macros_.contains(args[0].text) == (directive.text == "ifdef");
}

bool Preprocessor::Condition(const Token& directive, const std::vector<Token>& args) {
    // "defined NAME" and "defined(NAME)" are answered before any expansion.
    std::vector<Token> resolved;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i].Is(TokenKind::Identifier, "defined")) {
            resolved.push_back(args[i]);
            continue;
        }
        const bool paren = i + 1 < args.size() && args[i + 1].IsPunct("(");
        const size_t name_at = i + (paren ? 2 : 1);
        if (name_at >= args.size() || args[name_at].kind != TokenKind::Identifier ||
            (paren && (name_at + 1 >= args.size() || !args[name_at + 1].IsPunct(")")))) {
            throw CompileError(directive.where, "'defined' needs a macro name");
        }
        Token value = NumberToken(macros_.contains(args[name_at].text) ? 1 : 0);
        value.where = args[i].where;
        resolved.push_back(value);
        i = name_at + (paren ? 1 : 0);
    }
    if (resolved.empty()) throw CompileError(directive.where, "#" + directive.text + " needs an expression");
    TokenVectorCursor raw(std::move(resolved), directive.where);
    MacroExpander expander(macros_);
    std::vector<Token> expanded;
    for (Token t = expander.Next([&] { return raw.Next(); }); t.kind != TokenKind::End;
         t = expander.Next([&] { return raw.Next(); })) {
        expanded.push_back(std::move(t));
    }
    TokenVectorCursor cursor(std::move(expanded), directive.where);
    const int32_t value = ParseExpression(cursor, ExpressionRules{.unknown_identifiers_are_zero = true});
    if (cursor.Peek().kind != TokenKind::End) {
        throw CompileError(directive.where, "unexpected " + Describe(cursor.Peek()) + " in #" + directive.text);
    }
    return value != 0;
}

}  // namespace rc
