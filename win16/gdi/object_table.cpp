#include "gdi/object_count.h"
#include "gdi/objects.h"

namespace win16::gdi {
namespace {

// GDI handles are even numbers from here up, so that they are easy to
// tell apart from window and instance handles when debugging.
constexpr uint32_t kFirstHandle = 0x4002;
constexpr uint32_t kLastHandle = 0xFFFE;
constexpr size_t kMaxSlots = (kLastHandle - kFirstHandle) / 2 + 1;

}  // namespace

ObjectTable::~ObjectTable() {
    destroying_ = true;
    slots_.clear();
}

HGDIOBJ ObjectTable::HandleOf(size_t index) { return static_cast<HGDIOBJ>(kFirstHandle + 2 * index); }

bool ObjectTable::IndexOf(HGDIOBJ handle, size_t& index) {
    if (handle < kFirstHandle || (handle & 1)) return false;
    index = (handle - kFirstHandle) / 2;
    return true;
}

HGDIOBJ ObjectTable::Insert(std::unique_ptr<GdiObject> object, bool stock) {
    size_t index;
    if (free_.size() > kFreedHandlesKept || (slots_.size() >= kMaxSlots && !free_.empty())) {
        index = free_.front();
        free_.pop_front();
    } else if (slots_.size() < kMaxSlots) {
        index = slots_.size();
        slots_.emplace_back();
    } else {
        return 0;  // every handle is in use
    }
    if (!stock) ++live_[static_cast<int>(object->kind)];
    slots_[index] = Slot{std::move(object), stock};
    return HandleOf(index);
}

GdiObject* ObjectTable::Find(HGDIOBJ handle) const {
    size_t index;
    if (destroying_ || !IndexOf(handle, index) || index >= slots_.size()) return nullptr;
    return slots_[index].object.get();
}

bool ObjectTable::IsStock(HGDIOBJ handle) const {
    size_t index;
    return IndexOf(handle, index) && index < slots_.size() && slots_[index].object && slots_[index].stock;
}

// The slot is emptied before the caller destroys the object, which may look
// the table up.
std::unique_ptr<GdiObject> ObjectTable::Take(HGDIOBJ handle) {
    size_t index;
    if (!IndexOf(handle, index) || index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    if (!slot.object || slot.stock) return nullptr;
    --live_[static_cast<int>(slot.object->kind)];
    std::unique_ptr<GdiObject> taken = std::move(slot.object);
    free_.push_back(static_cast<uint32_t>(index));
    return taken;
}

ObjectTable& Objects() {
    static ObjectTable table;
    return table;
}

LiveObjectCounts LiveObjects() {
    const ObjectTable& t = Objects();
    LiveObjectCounts c;
    c.pens = t.LiveCount(ObjectKind::Pen);
    c.brushes = t.LiveCount(ObjectKind::Brush);
    c.fonts = t.LiveCount(ObjectKind::Font);
    c.bitmaps = t.LiveCount(ObjectKind::Bitmap);
    c.regions = t.LiveCount(ObjectKind::Region);
    c.memory_dcs = t.LiveCount(ObjectKind::MemoryDC);
    c.surface_dcs = t.LiveCount(ObjectKind::SurfaceDC);
    c.icons = t.LiveCount(ObjectKind::Icon);
    c.cursors = t.LiveCount(ObjectKind::Cursor);
    return c;
}

}  // namespace win16::gdi
