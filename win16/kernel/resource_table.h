// The resources a program carries, as the resource compiler (win16rc) hands
// them over: its generated source defines a table of entries and registers
// it at static-initialisation time, before WinMain runs. FindResource and
// everything built on it (LoadString, LoadIcon, LoadBitmap, the dialog
// manager) look here.
//
// What the bytes of each type hold:
//   RT_DIALOG (5)       the Windows 3.x DLGTEMPLATE: DWORD style, BYTE item
//                       count, WORD x, y, cx, cy, menu and class (0, 0xFF+WORD
//                       ordinal, or string), caption, and if DS_SETFONT a WORD
//                       point size and face; then per item WORD x, y, cx, cy,
//                       id, DWORD style, class (byte 0x80 button, 0x81 edit,
//                       0x82 static, 0x83 list box, 0x84 scroll bar, 0x85 combo
//                       box, or string), text (0xFF+WORD ordinal or string) and
//                       a BYTE count of extra bytes. Little-endian, unaligned,
//                       strings zero-terminated code page 932.
//   RT_STRING (6)       blocks of 16 strings named (id / 16) + 1: each a length
//                       byte and that many code page 932 bytes (no terminator).
//   RT_GROUP_ICON (14)  the whole .ico file as it was drawn. Windows splits an
//                       icon into a directory and RT_ICON images; GDI here reads
//                       the .ico format itself, so the file stays in one piece.
//   RT_BITMAP (2)       the .bmp file without its 14-byte file header: a packed
//                       DIB, as Windows stores it.
//   anything else       the file's bytes unchanged (WAVE recordings).
#pragma once

#include <cstddef>

#include "win16/types.h"

namespace win16 {

// A resource type or name: an ordinal, or a name that the compiler has
// upper-cased (code page 932, zero-terminated).
struct ResourceId {
    WORD ordinal;      // used when name is null
    const char* name;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    const BYTE* data;  // static, read-only
    DWORD size;
};

// Adds a table of the running program's resources (kAppInstance). The table
// must outlive its registration. Earlier tables win over later ones.
void RegisterResources(const ResourceEntry* entries, size_t count);

// Withdraws a table; handles found in it stop working.
void UnregisterResources(const ResourceEntry* entries);

// Registers a table for as long as it lives: the generated source holds one
// at namespace scope, a test may hold one for a single case.
class ResourceTableRegistration {
public:
    ResourceTableRegistration(const ResourceEntry* entries, size_t count) : entries_(entries) {
        RegisterResources(entries, count);
    }
    ~ResourceTableRegistration() { UnregisterResources(entries_); }
    ResourceTableRegistration(const ResourceTableRegistration&) = delete;
    ResourceTableRegistration& operator=(const ResourceTableRegistration&) = delete;

private:
    const ResourceEntry* entries_;
};

// The entry that FindResource would find: `name` and `type` as MAKEINTRESOURCE
// ordinals, "#123" strings or names in any case. Null when `instance` is not
// the program's or nothing matches.
const ResourceEntry* FindResourceEntry(HINSTANCE instance, LPCSTR name, LPCSTR type);

}  // namespace win16
