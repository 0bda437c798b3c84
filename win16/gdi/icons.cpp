// Loading icons, cursors and bitmaps from the program's resources, and
// drawing icons.
#include <map>

#include "gdi/bitmap_create.h"
#include "gdi/color.h"
#include "gdi/dc.h"
#include "gdi/ico.h"
#include "gdi/icon_objects.h"
#include "gdi/rect_ops.h"
#include "kernel/resource_table.h"
#include "win16/resource.h"

namespace win16::gdi {
namespace {

constexpr int kFirstStockIcon = 32512;  // IDI_APPLICATION
constexpr int kLastStockIcon = 32516;   // IDI_ASTERISK

// Resources loaded so far: loading one again hands out the same handle.
std::map<const ResourceEntry*, HANDLE>& LoadedResources() {
    static std::map<const ResourceEntry*, HANDLE> loaded;
    return loaded;
}

std::span<const uint8_t> BytesOf(const ResourceEntry& e) { return std::span<const uint8_t>(e.data, e.size); }

int OrdinalOf(LPCSTR name) { return IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<uintptr_t>(name)) : -1; }

HICON StockIcon(int id) {
    static std::map<int, HICON> made;
    if (id < kFirstStockIcon || id > kLastStockIcon) return 0;
    HICON& h = made[id];
    if (!h) h = Objects().Insert(std::make_unique<IconObject>(StockIconImage(id)), true);
    return h;
}

struct StockCursorName {
    int id;
    CursorShape shape;
};

constexpr StockCursorName kStockCursors[] = {
    {32512, CursorShape::Arrow},  {32513, CursorShape::IBeam},    {32514, CursorShape::Wait},
    {32515, CursorShape::Cross},  {32516, CursorShape::UpArrow},  {32640, CursorShape::Size},
    {32641, CursorShape::Icon},   {32642, CursorShape::SizeNWSE}, {32643, CursorShape::SizeNESW},
    {32644, CursorShape::SizeWE}, {32645, CursorShape::SizeNS},
};

HCURSOR StockCursor(int id) {
    static std::map<int, HCURSOR> made;
    for (const StockCursorName& c : kStockCursors) {
        if (c.id != id) continue;
        HCURSOR& h = made[id];
        if (!h) h = Objects().Insert(std::make_unique<CursorObject>(c.shape), true);
        return h;
    }
    return 0;
}

HCURSOR CreateCursorFromCurFile(std::span<const uint8_t> file) {
    auto decoded = DecodeIconFile(file, kIconSize);
    if (!decoded) return 0;
    auto cursor = std::make_unique<CursorObject>(CursorShape::Image);
    cursor->image = std::move(decoded->image);
    cursor->hotspot = decoded->hotspot;
    return Objects().Insert(std::move(cursor));
}

// A shared load of a resource: the handle already made, its count raised,
// or a new one from `make`.
template <class Object, class Make>
HANDLE LoadShared(const ResourceEntry* entry, Make make) {
    auto& loaded = LoadedResources();
    if (auto it = loaded.find(entry); it != loaded.end()) {
        if (auto* o = Objects().Find<Object>(it->second)) {
            ++o->loads;
            return it->second;
        }
        loaded.erase(it);
    }
    const HANDLE h = make(BytesOf(*entry));
    if (h) loaded[entry] = h;
    return h;
}

template <class Object>
BOOL Unload(HANDLE h) {
    ObjectTable& table = Objects();
    if (table.IsStock(h)) return TRUE;
    Object* o = table.Find<Object>(h);
    if (!o) return FALSE;
    if (--o->loads > 0) return TRUE;
    auto& loaded = LoadedResources();
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->second == h) {
            loaded.erase(it);
            break;
        }
    }
    return table.Erase(h);
}

}  // namespace

HICON CreateIconFromIcoFile(std::span<const uint8_t> file) {
    auto decoded = DecodeIconFile(file, kIconSize);
    if (!decoded) return 0;
    MaskedImage image = std::move(decoded->image);
    if (image.width != kIconSize || image.height != kIconSize) image = ResampleImage(image, kIconSize, kIconSize);
    return Objects().Insert(std::make_unique<IconObject>(std::move(image)));
}

HBITMAP CreateBitmapFromPackedDib(std::span<const uint8_t> dib) {
    auto image = DecodePackedDib(dib);
    if (!image) return 0;
    return BitmapFromImage(*image, image->black_and_white);
}

const MaskedImage* IconImage(HICON icon) {
    if (const IconObject* i = Objects().Find<IconObject>(icon)) return &i->image;
    if (const CursorObject* c = Objects().Find<CursorObject>(icon))
        return c->shape == CursorShape::Image ? &c->image : nullptr;
    return nullptr;
}

const CursorObject* FindCursor(HCURSOR cursor) { return Objects().Find<CursorObject>(cursor); }

}  // namespace win16::gdi

using namespace win16::gdi;

HBITMAP LoadBitmap(HINSTANCE hinst, LPCSTR name) {
    // The display's own bitmaps (OBM_*) are not provided.
    if (!hinst || !name) return 0;
    const win16::ResourceEntry* entry = win16::FindResourceEntry(hinst, name, RT_BITMAP);
    return entry ? CreateBitmapFromPackedDib(BytesOf(*entry)) : 0;
}

HICON LoadIcon(HINSTANCE hinst, LPCSTR name) {
    if (!name) return 0;
    if (!hinst) return StockIcon(OrdinalOf(name));
    const win16::ResourceEntry* entry = win16::FindResourceEntry(hinst, name, RT_GROUP_ICON);
    if (!entry) return 0;
    return LoadShared<IconObject>(entry, [](std::span<const uint8_t> b) { return CreateIconFromIcoFile(b); });
}

BOOL DestroyIcon(HICON hicon) { return Unload<IconObject>(hicon); }

HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR name) {
    if (!name) return 0;
    if (!hinst) return StockCursor(OrdinalOf(name));
    const win16::ResourceEntry* entry = win16::FindResourceEntry(hinst, name, RT_GROUP_CURSOR);
    if (!entry) return 0;
    return LoadShared<CursorObject>(entry, [](std::span<const uint8_t> b) { return CreateCursorFromCurFile(b); });
}

BOOL DestroyCursor(HCURSOR hcur) { return Unload<CursorObject>(hcur); }

BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon) {
    DcObject* dc = FindDC(hdc);
    const MaskedImage* image = IconImage(hicon);
    if (!dc || !image) return FALSE;
    const DrawTarget t = TargetOf(*dc);
    if (!t.surface) return TRUE;
    const int left = t.X(x), top = t.Y(y);
    const RECT r = IntersectRects(RECT{left, top, left + image->width, top + image->height}, t.clip);
    for (int sy = r.top; sy < r.bottom; ++sy) {
        const size_t from = static_cast<size_t>(sy - top) * image->width - left;
        uint32_t* row = t.surface->Row(sy);
        for (int sx = r.left; sx < r.right; ++sx) {
            const uint32_t colour = t.mono ? NearestMonoPixel(image->colours[from + sx]) : image->colours[from + sx];
            row[sx] = ((image->mask[from + sx] ? row[sx] : 0) ^ colour) & 0xFFFFFF;
        }
    }
    t.surface->AddDamage(r);
    return TRUE;
}
