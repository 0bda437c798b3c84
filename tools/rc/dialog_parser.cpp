#include "dialog_parser.h"

#include <array>
#include <cctype>
#include <string>

#include "dialog_template.h"
#include "parse_helpers.h"
#include "text.h"

namespace rc {
namespace {

constexpr uint32_t kWsChild = 0x40000000;
constexpr uint32_t kWsVisible = 0x10000000;
constexpr uint32_t kWsPopup = 0x80000000;
constexpr uint32_t kWsBorder = 0x00800000;
constexpr uint32_t kWsSysMenu = 0x00080000;
constexpr uint32_t kWsCaption = 0x00C00000;
constexpr uint32_t kWsGroup = 0x00020000;
constexpr uint32_t kWsTabStop = 0x00010000;

constexpr uint32_t kDefaultDialogStyle = kWsPopup | kWsBorder | kWsSysMenu;
constexpr uint32_t kEveryControl = kWsChild | kWsVisible;

// How the arguments of a control statement are laid out.
enum class Layout {
    TextIdRect,  // LTEXT "text", id, x, y, cx, cy [, style]
    IdRect,      // EDITTEXT id, x, y, cx, cy [, style]
    Icon,        // ICON name, id, x, y [, cx, cy [, style]]
    Generic,     // CONTROL "text", id, class, style, x, y, cx, cy
};

struct ControlStatement {
    std::string_view keyword;
    Layout layout;
    ControlClass window_class;
    uint32_t style;  // before the statement's own style is applied
};

// The classic defaults; a style in the statement is added to them, and
// NOT takes bits away.
constexpr ControlStatement kControlStatements[] = {
    {"LTEXT", Layout::TextIdRect, ControlClass::Static, kEveryControl | 0x00 | kWsGroup},
    {"CTEXT", Layout::TextIdRect, ControlClass::Static, kEveryControl | 0x01 | kWsGroup},
    {"RTEXT", Layout::TextIdRect, ControlClass::Static, kEveryControl | 0x02 | kWsGroup},
    {"PUSHBUTTON", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x00 | kWsTabStop},
    {"DEFPUSHBUTTON", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x01 | kWsTabStop},
    {"CHECKBOX", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x02 | kWsTabStop},
    {"AUTOCHECKBOX", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x03 | kWsTabStop},
    {"RADIOBUTTON", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x04 | kWsTabStop},
    {"STATE3", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x05 | kWsTabStop},
    {"AUTO3STATE", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x06 | kWsTabStop},
    {"GROUPBOX", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x07},
    {"AUTORADIOBUTTON", Layout::TextIdRect, ControlClass::Button, kEveryControl | 0x09 | kWsTabStop},
    {"EDITTEXT", Layout::IdRect, ControlClass::Edit, kEveryControl | kWsBorder | kWsTabStop},
    {"LISTBOX", Layout::IdRect, ControlClass::ListBox, kEveryControl | 0x0001 | kWsBorder},
    {"COMBOBOX", Layout::IdRect, ControlClass::ComboBox, kEveryControl | 0x0001 | kWsTabStop},
    {"SCROLLBAR", Layout::IdRect, ControlClass::ScrollBar, kEveryControl | 0x0000},
    {"ICON", Layout::Icon, ControlClass::Static, kEveryControl | 0x03},
    {"CONTROL", Layout::Generic, ControlClass::Static, kEveryControl},
};

constexpr std::array<std::pair<std::string_view, ControlClass>, 6> kClassNames = {{
    {"BUTTON", ControlClass::Button},
    {"EDIT", ControlClass::Edit},
    {"STATIC", ControlClass::Static},
    {"LISTBOX", ControlClass::ListBox},
    {"SCROLLBAR", ControlClass::ScrollBar},
    {"COMBOBOX", ControlClass::ComboBox},
}};

// Template strings end at a zero byte, and one that starts with 0xFF would
// be read as an ordinal; code page 932 text has neither, escapes could.
std::string TemplateText(const Token& string) {
    std::string text = CookText(string);
    if (text.find('\0') != std::string::npos) throw CompileError(string.where, "dialog text cannot hold a zero byte");
    if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xFF) {
        throw CompileError(string.where, "dialog text cannot start with the byte 0xFF");
    }
    return text;
}

class DialogParser {
public:
    explicit DialogParser(TokenCursor& tokens) : tokens_(tokens) {}

    std::vector<uint8_t> Parse() {
        SkipMemoryOptions(tokens_);
        dialog_.x = ParseWord(tokens_, "x");
        Comma();
        dialog_.y = ParseWord(tokens_, "y");
        Comma();
        dialog_.cx = ParseWord(tokens_, "width");
        Comma();
        dialog_.cy = ParseWord(tokens_, "height");
        while (!IsBlockOpen(tokens_.Peek())) OptionalStatement();
        const Token begin = tokens_.Next();
        while (!IsBlockClose(tokens_.Peek())) Control(begin);
        tokens_.Next();
        FinishStyle();
        return EncodeDialog(dialog_);
    }

private:
    void Comma() { ExpectPunct(tokens_, ",", "between the numbers"); }

    void OptionalStatement() {
        const Token t = tokens_.Next();
        if (t.IsKeyword("STYLE")) {
            style_ = ParseStyle(tokens_, 0);
            style_where_ = t.where;
        } else if (t.IsKeyword("CAPTION")) {
            dialog_.caption = TemplateText(ExpectString(tokens_, "the caption"));
            has_caption_ = true;
        } else if (t.IsKeyword("FONT")) {
            DialogFont font;
            font.point_size = ParseWord(tokens_, "point size");
            ExpectPunct(tokens_, ",", "between the point size and the face name");
            font.face = TemplateText(ExpectString(tokens_, "the face name"));
            dialog_.font = std::move(font);
        } else if (t.IsKeyword("CLASS")) {
            dialog_.window_class = NameOrOrdinal("the class name");
        } else if (t.IsKeyword("MENU")) {
            dialog_.menu = NameOrOrdinal("the menu name");
        } else if (t.kind == TokenKind::End) {
            throw CompileError(t.where, "DIALOG has no BEGIN");
        } else {
            throw CompileError(t.where, "unknown dialog statement " + Describe(t));
        }
    }

    // An identifier or a string names a resource; a number is its ordinal.
    TemplateRef NameOrOrdinal(std::string_view what) {
        const Token& t = tokens_.Peek();
        if (t.kind == TokenKind::String) return TemplateText(tokens_.Next());
        if (t.kind == TokenKind::Identifier) return UpperName(tokens_.Next().text);
        if (StartsExpression(t)) return ParseWord(tokens_, what);
        throw CompileError(t.where, "expected " + std::string(what) + ", found " + Describe(t));
    }

    void FinishStyle() {
        uint32_t style = style_.value_or(kDefaultDialogStyle);
        if (has_caption_) style |= kWsCaption;
        if ((style & kDsSetFont) && !dialog_.font) {
            throw CompileError(style_where_, "STYLE has DS_SETFONT but the dialog has no FONT statement");
        }
        dialog_.style = style;  // the encoder adds DS_SETFONT when there is a FONT
    }

    void Control(const Token& begin) {
        const Token keyword = tokens_.Next();
        const ControlStatement* kind = nullptr;
        for (const ControlStatement& c : kControlStatements) {
            if (keyword.IsKeyword(c.keyword)) kind = &c;
        }
        if (kind == nullptr) {
            if (keyword.kind == TokenKind::End) throw CompileError(begin.where, "the dialog's BEGIN has no matching END");
            throw CompileError(keyword.where, "unknown control statement " + Describe(keyword));
        }
        if (dialog_.items.size() == 255) throw CompileError(keyword.where, "a dialog can hold at most 255 controls");
        DialogItem item;
        item.window_class = kind->window_class;
        item.style = kind->style;
        switch (kind->layout) {
        case Layout::TextIdRect: TextIdRect(item); break;
        case Layout::IdRect: IdRect(item); break;
        case Layout::Icon: Icon(item); break;
        case Layout::Generic: Generic(item); break;
        }
        dialog_.items.push_back(std::move(item));
    }

    void TextIdRect(DialogItem& item) {
        item.text = TemplateText(ExpectString(tokens_, "the control's text"));
        Comma();
        IdRect(item);
    }

    void IdRect(DialogItem& item) {
        item.id = ParseWord(tokens_, "control id");
        Comma();
        Rect(item);
        OptionalStyle(item);
    }

    void Icon(DialogItem& item) {
        item.text = NameOrOrdinal("the icon's name");
        Comma();
        item.id = ParseWord(tokens_, "control id");
        Comma();
        item.x = ParseWord(tokens_, "x");
        Comma();
        item.y = ParseWord(tokens_, "y");
        if (!tokens_.Peek().IsPunct(",")) return;
        tokens_.Next();
        item.cx = ParseWord(tokens_, "width");
        Comma();
        item.cy = ParseWord(tokens_, "height");
        OptionalStyle(item);
    }

    void Generic(DialogItem& item) {
        const Token& text = tokens_.Peek();
        if (text.kind == TokenKind::String) item.text = TemplateText(tokens_.Next());
        else item.text = ParseWord(tokens_, "the control's text ordinal");
        Comma();
        item.id = ParseWord(tokens_, "control id");
        Comma();
        item.window_class = WindowClass();
        Comma();
        item.style = ParseStyle(tokens_, item.style);
        Comma();
        Rect(item);
    }

    std::variant<ControlClass, std::string> WindowClass() {
        const Token t = tokens_.Next();
        if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier) {
            throw CompileError(t.where, "expected a window class, found " + Describe(t));
        }
        const std::string name = t.kind == TokenKind::String ? TemplateText(t) : t.text;
        const std::string upper = UpperName(name);
        for (const auto& [class_name, code] : kClassNames) {
            if (upper == class_name) return code;
        }
        if (t.kind == TokenKind::Identifier) {
            throw CompileError(t.where, "unknown window class '" + name + "' (a class of the program's own goes in quotes)");
        }
        // A first byte with the high bit set would read as a predefined class.
        if (name.empty() || static_cast<unsigned char>(name[0]) >= 0x80) {
            throw CompileError(t.where, "a window class name must start with an ASCII character");
        }
        return name;
    }

    void Rect(DialogItem& item) {
        item.x = ParseWord(tokens_, "x");
        Comma();
        item.y = ParseWord(tokens_, "y");
        Comma();
        item.cx = ParseWord(tokens_, "width");
        Comma();
        item.cy = ParseWord(tokens_, "height");
    }

    void OptionalStyle(DialogItem& item) {
        if (!tokens_.Peek().IsPunct(",")) return;
        tokens_.Next();
        item.style = ParseStyle(tokens_, item.style);
    }

    TokenCursor& tokens_;
    DialogTemplate dialog_;
    std::optional<uint32_t> style_;
    SourceLocation style_where_;
    bool has_caption_ = false;
};

}  // namespace

std::vector<uint8_t> ParseDialog(TokenCursor& tokens) { return DialogParser(tokens).Parse(); }

}  // namespace rc
