#include "expression.h"

#include <string>

namespace rc {
namespace {

constexpr int kMaxNesting = 200;

// Binding strength of the binary operators; 0 for anything else.
int Precedence(const Token& t) {
    if (t.kind != TokenKind::Punct) return 0;
    static constexpr struct {
        std::string_view op;
        int precedence;
    } kOperators[] = {
        {"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5},  {"==", 6}, {"!=", 6}, {"<", 7},  {">", 7},
        {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9},  {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10},
    };
    for (const auto& o : kOperators) {
        if (t.text == o.op) return o.precedence;
    }
    return 0;
}

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

class ExpressionParser {
public:
    ExpressionParser(TokenCursor& tokens, ExpressionRules rules) : tokens_(tokens), rules_(rules) {}

    int32_t Binary(int min_precedence) {
        int32_t lhs = Unary();
        for (;;) {
            const int precedence = Precedence(tokens_.Peek());
            if (precedence == 0 || precedence < min_precedence) return lhs;
            const Token op = tokens_.Next();
            const int32_t rhs = Binary(precedence + 1);
            lhs = Apply(op, lhs, rhs);
        }
    }

private:
    int32_t Unary() {
        const Token& t = tokens_.Peek();
        if (t.IsPunct("-") || t.IsPunct("+") || t.IsPunct("~") || t.IsPunct("!")) {
            const Token op = tokens_.Next();
            Enter(op);
            const int32_t v = Unary();
            --depth_;
            if (op.text == "-") return Wrap(-static_cast<int64_t>(v));
            if (op.text == "~") return ~v;
            if (op.text == "!") return v == 0 ? 1 : 0;
            return v;
        }
        return Primary();
    }

    int32_t Primary() {
        Token t = tokens_.Next();
        if (t.kind == TokenKind::Number) return static_cast<int32_t>(NumberValue(t));
        if (t.IsPunct("(")) {
            Enter(t);
            const int32_t v = Binary(1);
            --depth_;
            ExpectPunct(tokens_, ")", "to close the parenthesis");
            return v;
        }
        if (t.kind == TokenKind::Identifier) {
            if (rules_.unknown_identifiers_are_zero) return 0;
            throw CompileError(t.where, "undefined identifier '" + t.text + "'");
        }
        throw CompileError(t.where, "expected a number, found " + Describe(t));
    }

    void Enter(const Token& t) {
        if (++depth_ > kMaxNesting) throw CompileError(t.where, "expression nests too deeply");
    }

    static int32_t Apply(const Token& op, int32_t a, int32_t b) {
        const std::string& o = op.text;
        const uint32_t ua = static_cast<uint32_t>(a);
        const uint32_t ub = static_cast<uint32_t>(b);
        if (o == "||") return (a != 0 || b != 0) ? 1 : 0;
        if (o == "&&") return (a != 0 && b != 0) ? 1 : 0;
        if (o == "|") return static_cast<int32_t>(ua | ub);
        if (o == "^") return static_cast<int32_t>(ua ^ ub);
        if (o == "&") return static_cast<int32_t>(ua & ub);
        if (o == "==") return a == b ? 1 : 0;
        if (o == "!=") return a != b ? 1 : 0;
        if (o == "<") return a < b ? 1 : 0;
        if (o == ">") return a > b ? 1 : 0;
        if (o == "<=") return a <= b ? 1 : 0;
        if (o == ">=") return a >= b ? 1 : 0;
        if (o == "<<") return static_cast<int32_t>(ua << (ub & 31));
        if (o == ">>") return a >> (ub & 31);
        if (o == "+") return Wrap(static_cast<int64_t>(a) + b);
        if (o == "-") return Wrap(static_cast<int64_t>(a) - b);
        if (o == "*") return Wrap(static_cast<int64_t>(a) * b);
        if (b == 0) throw CompileError(op.where, "division by zero");
        if (o == "/") return Wrap(static_cast<int64_t>(a) / b);
        return Wrap(static_cast<int64_t>(a) % b);
    }

    TokenCursor& tokens_;
    ExpressionRules rules_;
    int depth_ = 0;
};

constexpr int kStyleTermPrecedence = 4;  // a term binds tighter than the '|' that joins terms

}  // namespace

int32_t ParseExpression(TokenCursor& tokens, ExpressionRules rules) {
    return ExpressionParser(tokens, rules).Binary(1);
}

uint32_t ParseStyle(TokenCursor& tokens, uint32_t base) {
    uint32_t style = base;
    for (;;) {
        const bool clear = tokens.Peek().IsKeyword("NOT");
        if (clear) tokens.Next();
        const uint32_t bits = static_cast<uint32_t>(ExpressionParser(tokens, {}).Binary(kStyleTermPrecedence));
        style = clear ? (style & ~bits) : (style | bits);
        if (!tokens.Peek().IsPunct("|")) return style;
        tokens.Next();
    }
}

void ExpectPunct(TokenCursor& tokens, std::string_view p, std::string_view context) {
    const Token t = tokens.Next();
    if (!t.IsPunct(p)) {
        throw CompileError(t.where, "expected '" + std::string(p) + "' " + std::string(context) + ", found " + Describe(t));
    }
}

}  // namespace rc

namespace rc {

TokenVectorCursor::TokenVectorCursor(std::vector<Token> tokens, SourceLocation end_where) : tokens_(std::move(tokens)) {
    end_.kind = TokenKind::End;
    end_.where = std::move(end_where);
}

}  // namespace rc
