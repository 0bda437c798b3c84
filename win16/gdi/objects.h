// The GDI objects behind the handles, and the table that hands the
// handles out.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "gdi/masked_image.h"
#include "gdi/surface.h"
#include "win16/gdi.h"

namespace win16::gdi {

class RealizedFont;

enum class ObjectKind : uint8_t { Pen, Brush, Font, Bitmap, Region, MemoryDC, SurfaceDC, Icon, Cursor };
constexpr int kObjectKindCount = 9;

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const ObjectKind kind;
    // References from the current and saved states of DCs; an object with
    // any is not deleted.
    int selections = 0;
};

struct PenObject final : GdiObject {
    static constexpr bool Is(ObjectKind k) { return k == ObjectKind::Pen; }
    explicit PenObject(const LOGPEN& l) : GdiObject(ObjectKind::Pen), log(l) {}
    LOGPEN log;
};

// An 8 x 8 pattern, row by row, in surface pixels.
using Pattern8x8 = std::array<uint32_t, 64>;

enum class BrushKind : uint8_t { Solid, Null, Hatched, Pattern, TwoColourPattern };

struct BrushObject final : GdiObject {
    static constexpr bool Is(ObjectKind k) { return k == ObjectKind::Brush; }
    BrushObject(const LOGBRUSH& l, BrushKind k) : GdiObject(ObjectKind::Brush), log(l), brush_kind(k) {}
    LOGBRUSH log;
    BrushKind brush_kind;
    // Pattern: the pixels. TwoColourPattern (from a monochrome bitmap):
    // black draws in the DC's text colour, white in its background colour.
    // Hatched: white where the hatch lines are.
    Pattern8x8 pattern{};
};

struct FontObject final : GdiObject {
    static constexpr bool Is(ObjectKind k) { return k == ObjectKind::Font; }
    explicit FontObject(const LOGFONT& l) : GdiObject(ObjectKind::Font), log(l) {}
    LOGFONT log;
    // Made on first use, again when the rasterizer is replaced.
    std::shared_ptr<RealizedFont> realized;
    unsigned realized_generation = 0;
};

struct BitmapObject final : GdiObject {
    static constexpr bool Is(ObjectKind k) { return k == ObjectKind::Bitmap; }
    BitmapObject(int width, int height, bool mono)
        : GdiObject(ObjectKind::Bitmap), pixels(width, height, 0x000000), monochrome(mono) {}
    Surface pixels;
    // Holds only black and white, and converts colours like a monochrome
    // device when drawn from or to.
    bool monochrome;
    HDC selected_in = 0;
};

struct RegionObject final : GdiObject {
    static constexpr bool Is(ObjectKind k) { return k == ObjectKind::Region; }
    explicit RegionObject(const RECT& r) : GdiObject(ObjectKind::Region), rect(r) {}
    RECT rect;
};

struct IconObject final : GdiObject {
    static constexpr bool Is(ObjectKind k) { return k == ObjectKind::Icon; }
    explicit IconObject(MaskedImage i) : GdiObject(ObjectKind::Icon), image(std::move(i)) {}
    MaskedImage image;
    int loads = 1;  // LoadIcon calls not yet matched by DestroyIcon
};

// The stock cursors by their IDC_ names, and Image for one loaded from a
// resource.
enum class CursorShape : uint8_t {
    Arrow, IBeam, Wait, Cross, UpArrow, Size, Icon, SizeNWSE, SizeNESW, SizeWE, SizeNS, Image
};

struct CursorObject final : GdiObject {
    static constexpr bool Is(ObjectKind k) { return k == ObjectKind::Cursor; }
    explicit CursorObject(CursorShape s) : GdiObject(ObjectKind::Cursor), shape(s) {}
    CursorShape shape;
    MaskedImage image;  // CursorShape::Image only
    POINT hotspot{};
    int loads = 1;
};

// Hands out 16-bit handles. A freed handle waits behind kFreedHandlesKept
// others freed after it before it is given out again: a stale handle finds
// no new object for a long while, and a program that makes and ends objects
// all day (a window DC a second) keeps a table of bounded size.
class ObjectTable {
public:
    static constexpr size_t kFreedHandlesKept = 4096;

    ObjectTable() = default;
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    HGDIOBJ Insert(std::unique_ptr<GdiObject> object, bool stock = false);
    GdiObject* Find(HGDIOBJ handle) const;
    template <class T>
    T* Find(HGDIOBJ handle) const {
        GdiObject* o = Find(handle);
        return o && T::Is(o->kind) ? static_cast<T*>(o) : nullptr;
    }
    bool IsStock(HGDIOBJ handle) const;
    // Destroys the object; false for an unknown or stock handle.
    bool Erase(HGDIOBJ handle) { return Take(handle) != nullptr; }
    // Frees the handle and hands the object over instead of destroying it;
    // nullptr for an unknown or stock handle.
    std::unique_ptr<GdiObject> Take(HGDIOBJ handle);
    int LiveCount(ObjectKind kind) const { return live_[static_cast<int>(kind)]; }

    template <class F>
    void ForEach(F&& f) const {
        if (destroying_) return;
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].object) f(HandleOf(i), *slots_[i].object);
    }

private:
    struct Slot {
        std::unique_ptr<GdiObject> object;
        bool stock = false;
    };
    static HGDIOBJ HandleOf(size_t index);
    static bool IndexOf(HGDIOBJ handle, size_t& index);

    bool destroying_ = false;  // objects that go at exit find nothing
    std::vector<Slot> slots_;
    std::deque<uint32_t> free_;  // oldest first
    std::array<int, kObjectKindCount> live_{};
};

ObjectTable& Objects();

}  // namespace win16::gdi
