#include "dialog_template.h"

#include <stdexcept>

#include "byte_writer.h"

namespace rc {
namespace {

constexpr uint8_t kOrdinalMark = 0xFF;

void WriteRef(ByteWriter& out, const TemplateRef& ref) {
    if (const auto* ordinal = std::get_if<uint16_t>(&ref)) {
        out.Byte(kOrdinalMark);
        out.Word(*ordinal);
    } else if (const auto* name = std::get_if<std::string>(&ref)) {
        out.CString(*name);
    } else {
        out.Byte(0);
    }
}

void WriteItem(ByteWriter& out, const DialogItem& item) {
    out.Word(item.x);
    out.Word(item.y);
    out.Word(item.cx);
    out.Word(item.cy);
    out.Word(item.id);
    out.Dword(item.style);
    if (const auto* predefined = std::get_if<ControlClass>(&item.window_class)) {
        out.Byte(static_cast<uint8_t>(*predefined));
    } else {
        out.CString(std::get<std::string>(item.window_class));
    }
    WriteRef(out, item.text);
    out.Byte(0);  // no creation data
}

}  // namespace

std::vector<uint8_t> EncodeDialog(const DialogTemplate& dialog) {
    if (dialog.items.size() > 255) throw std::logic_error("a dialog template counts its items in one byte");
    ByteWriter out;
    out.Dword(dialog.font ? (dialog.style | kDsSetFont) : (dialog.style & ~kDsSetFont));
    out.Byte(static_cast<uint8_t>(dialog.items.size()));
    out.Word(dialog.x);
    out.Word(dialog.y);
    out.Word(dialog.cx);
    out.Word(dialog.cy);
    WriteRef(out, dialog.menu);
    WriteRef(out, dialog.window_class);
    out.CString(dialog.caption);
    if (dialog.font) {
        out.Word(dialog.font->point_size);
        out.CString(dialog.font->face);
    }
    for (const DialogItem& item : dialog.items) WriteItem(out, item);
    return out.Take();
}

}  // namespace rc
