/*
 * Unpacks the bytes of a dialog resource into a DialogTemplate in one forward pass.
 * ParseDialogTemplate reads the header, then calls ReadItem for each control, all through one
 * TemplateReader. Its position alone decides which field comes next, so the reads must keep the
 * order of the bytes. Reads past the end return filler values, and the parser rejects the whole
 * result at the end instead of testing every field.
 */
#include "user/dialogs/dialog_template.h"

#include "user/controls/control_classes.h"

namespace win16::user {
namespace {

constexpr BYTE kOrdinalMark = 0xFF;

// Reads the little-endian, unaligned fields of a template; once a read runs
// past the end every later read fails too.
class TemplateReader {
public:
    explicit TemplateReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }

    BYTE Byte() {
        if (!Need(1)) return 0;
        return bytes_[pos_++];
    }
    WORD Word() {
        // Read in its own statement: the operands of | may be evaluated in either order, and the
        // low byte comes first.
        const BYTE lo = Byte();
        return static_cast<WORD>(lo | (Byte() << 8));
    }
    DWORD Dword() {
        const WORD lo = Word();
        return static_cast<DWORD>(lo) | (static_cast<DWORD>(Word()) << 16);
    }
    std::string String() {
        std::string text;
        while (ok_) {
            const BYTE c = Byte();
            if (!ok_ || c == 0) break;
            text.push_back(static_cast<char>(c));
        }
        return text;
    }
    TemplateName Name() {
        TemplateName name;
        if (Need(1) && bytes_[pos_] == kOrdinalMark) {
            ++pos_;
            name.ordinal = Word();
        } else {
            name.text = String();
        }
        return name;
    }
    RECT Rect() {
        // The bytes hold a signed place and a size, not corners: 10, 20, 50, 14 becomes {10, 20,
        // 60, 34}.
        const int x = static_cast<SHORT>(Word());
        const int y = static_cast<SHORT>(Word());
        const int cx = static_cast<SHORT>(Word());
        const int cy = static_cast<SHORT>(Word());
        return RECT{x, y, x + cx, y + cy};
    }
    void Skip(size_t count) {
        if (Need(count)) pos_ += count;
    }

private:
    bool Need(size_t count) {
        // pos_ never passes the size, so this subtraction cannot wrap.
        if (ok_ && bytes_.size() - pos_ >= count) return true;
        ok_ = false;
        return false;
    }

    std::span<const BYTE> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

DialogItemTemplate ReadItem(TemplateReader& in) {
    DialogItemTemplate item;
    item.rect = in.Rect();
    item.id = in.Word();
    item.style = in.Dword();
    const BYTE code = in.Byte();
    if (const std::optional<const char*> predefined = TemplateClassName(code)) {
        item.class_name = *predefined;
    } else if (code != 0) {
        // Not a class byte: the first byte of the class's name.
        item.class_name = static_cast<char>(code) + in.String();
    }
    item.text = in.Name();
    in.Skip(in.Byte());  // creation data, which no predefined control takes
    return item;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes) {
    TemplateReader in(bytes);
    DialogTemplate dialog;
    dialog.style = in.Dword();
    const BYTE count = in.Byte();
    dialog.rect = in.Rect();
    dialog.menu = in.Name();
    dialog.class_name = in.Name();
    dialog.caption = in.String();
    // These fields exist only with this style bit; reading them without it would swallow the first
    // item's bytes.
    if (dialog.style & DS_SETFONT) {
        dialog.point_size = in.Word();
        dialog.face = in.String();
    }
    // A failed read stops the loop early, and the half-filled item is dropped with the dialog
    // below.
    for (int i = 0; i < count && in.Ok(); ++i) dialog.items.push_back(ReadItem(in));
    if (!in.Ok()) return std::nullopt;
    return dialog;
}

}  // namespace win16::user
