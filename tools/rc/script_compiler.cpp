#include "script_compiler.h"

#include <map>
#include <optional>
#include <span>

#include "dialog_parser.h"
#include "parse_helpers.h"
#include "preprocessor.h"
#include "string_table.h"
#include "text.h"

namespace rc {
namespace {

constexpr std::string_view kUnsupportedTypes[] = {"MENU",   "MENUEX", "ACCELERATORS", "RCDATA",      "VERSIONINFO",
                                                   "CURSOR", "FONT",   "DIALOGEX",     "MESSAGETABLE"};
// Win32 statements; reserved words there, and meaningless for Windows 3.1.
constexpr std::string_view kUnsupportedStatements[] = {"LANGUAGE", "VERSION", "CHARACTERISTICS"};

constexpr size_t kIconDirHeader = 6;
constexpr size_t kIconDirEntry = 16;
constexpr size_t kBitmapFileHeader = 14;
constexpr size_t kBitmapCoreHeader = 12;  // the smallest DIB header

class PreprocessedTokens final : public TokenCursor {
public:
    explicit PreprocessedTokens(Preprocessor& pp) : pp_(pp) {}
    const Token& Peek() override {
        if (!next_) next_ = pp_.Next();
        return *next_;
    }
    Token Next() override {
        Peek();
        Token t = std::move(*next_);
        next_.reset();
        return t;
    }
    // Gives back the token just taken, for a statement that only knows what
    // it is after looking at its first token.
    void PushBack(Token t) { next_ = std::move(t); }

private:
    Preprocessor& pp_;
    std::optional<Token> next_;
};

bool OneOf(const Token& t, std::span<const std::string_view> words) {
    for (std::string_view w : words) {
        if (t.IsKeyword(w)) return true;
    }
    return false;
}

uint16_t WordAt(const std::string& data, size_t offset) {
    return static_cast<uint16_t>(static_cast<unsigned char>(data[offset]) |
                                 (static_cast<unsigned char>(data[offset + 1]) << 8));
}

// What a file statement does with the file's bytes.
enum class FileKind { Raw, Icon, Bitmap };

bool LooksLikeIcon(const std::string& data) {
    if (data.size() < kIconDirHeader || WordAt(data, 0) != 0 || WordAt(data, 2) != 1) return false;
    const size_t count = WordAt(data, 4);
    return count > 0 && data.size() >= kIconDirHeader + count * kIconDirEntry;
}

bool LooksLikeBitmap(const std::string& data) {
    return data.size() >= kBitmapFileHeader + kBitmapCoreHeader && data[0] == 'B' && data[1] == 'M';
}

class ScriptCompiler {
public:
    ScriptCompiler(FileReader& files, const std::string& path) : files_(files), pp_(files, path), tokens_(pp_) {}

    std::vector<CompiledResource> Run() {
        while (tokens_.Peek().kind != TokenKind::End) Statement();
        for (CompiledResource& block : strings_.Blocks()) Add(std::move(block));
        return std::move(resources_);
    }

private:
    void Statement() {
        const Token first = tokens_.Next();
        if (first.IsKeyword("STRINGTABLE")) return StringTable();
        if (OneOf(first, kUnsupportedStatements)) throw CompileError(first.where, "unsupported statement " + Describe(first));
        if (IsBlockOpen(first) || IsBlockClose(first)) throw CompileError(first.where, Describe(first) + " outside a resource");
        const ResourceKey name = ResourceName(first);
        const Token type = tokens_.Next();
        if (type.IsKeyword("DIALOG")) return Add({uint16_t{kTypeDialog}, name, ParseDialog(tokens_), first.where});
        if (type.IsKeyword("ICON")) return FileResource(uint16_t{kTypeGroupIcon}, FileKind::Icon, name, first, type);
        if (type.IsKeyword("BITMAP")) return FileResource(uint16_t{kTypeBitmap}, FileKind::Bitmap, name, first, type);
        if (OneOf(type, kUnsupportedTypes)) throw CompileError(type.where, "resource type " + type.text + " is not supported");
        if (type.kind == TokenKind::Identifier) return FileResource(UpperName(type.text), FileKind::Raw, name, first, type);
        if (StartsExpression(type)) {
            tokens_.PushBack(type);
            return FileResource(Ordinal("resource type"), FileKind::Raw, name, first, type);
        }
        throw CompileError(type.where, "expected a resource type after " + Describe(first) + ", found " + Describe(type));
    }

    ResourceKey ResourceName(const Token& first) {
        if (first.kind == TokenKind::Identifier) return UpperName(first.text);
        if (!StartsExpression(first)) throw CompileError(first.where, "expected a resource statement, found " + Describe(first));
        tokens_.PushBack(first);
        return Ordinal("resource id");
    }

    uint16_t Ordinal(std::string_view what) {
        const SourceLocation where = tokens_.Peek().where;
        const int32_t value = ParseExpression(tokens_);
        if (value < 1 || value > 65535) {
            throw CompileError(where, std::string(what) + " " + std::to_string(value) + " is not between 1 and 65535");
        }
        return static_cast<uint16_t>(value);
    }

    void StringTable() {
        SkipMemoryOptions(tokens_);
        const SourceLocation begin = tokens_.Peek().where;
        ExpectBlockOpen(tokens_, "after STRINGTABLE");
        while (!IsBlockClose(tokens_.Peek())) {
            if (tokens_.Peek().kind == TokenKind::End) throw CompileError(begin, "the STRINGTABLE's BEGIN has no matching END");
            const SourceLocation where = tokens_.Peek().where;
            const uint16_t id = ParseWord(tokens_, "string id");
            if (tokens_.Peek().IsPunct(",")) tokens_.Next();
            strings_.Add(id, CookText(ExpectString(tokens_, "the string")), where);
        }
        tokens_.Next();
    }

    void FileResource(ResourceKey type, FileKind kind, ResourceKey name, const Token& first, const Token& type_token) {
        SkipMemoryOptions(tokens_);
        const Token file = ExpectString(tokens_, "a file name after " + type_token.text);
        const std::string written = CookFileName(file);
        std::optional<std::string> data = files_.Read(ResolveRelativeTo(file.where.FileName(), written));
        if (!data) throw CompileError(file.where, "cannot open file '" + written + "'");
        if (kind == FileKind::Icon && !LooksLikeIcon(*data)) {
            throw CompileError(file.where, "'" + written + "' is not an icon file");
        }
        if (kind == FileKind::Bitmap) {
            if (!LooksLikeBitmap(*data)) throw CompileError(file.where, "'" + written + "' is not a BMP file");
            data->erase(0, kBitmapFileHeader);  // Windows keeps bitmaps as packed DIBs
        }
        Add({std::move(type), std::move(name), std::vector<uint8_t>(data->begin(), data->end()), first.where});
    }

    void Add(CompiledResource resource) {
        const auto [it, added] = defined_.try_emplace({resource.type, resource.name}, resource.where);
        if (!added) {
            throw CompileError(resource.where, "resource " + DescribeKey(resource.name) + " of type " +
                                                   DescribeKey(resource.type) + " is already defined at " +
                                                   it->second.FileName() + ":" + std::to_string(it->second.line));
        }
        resources_.push_back(std::move(resource));
    }

    FileReader& files_;
    Preprocessor pp_;
    PreprocessedTokens tokens_;
    StringTableBuilder strings_;
    std::vector<CompiledResource> resources_;
    std::map<std::pair<ResourceKey, ResourceKey>, SourceLocation> defined_;
};

}  // namespace

std::vector<CompiledResource> CompileScript(FileReader& files, const std::string& path) {
    return ScriptCompiler(files, path).Run();
}

}  // namespace rc
