/*
 * Owns GDI objects under 16-bit handles: add reuses the oldest freed handle before appending a
 * slot, and find and remove treat the reserved low slots, freed slots and out-of-range numbers
 * alike as no object.
 */
#include "platform/gdi/object_table.h"

namespace gdi {

namespace {
constexpr std::size_t kMaxHandles = 0xFFFF;
}

ObjectTable& ObjectTable::instance() {
    static ObjectTable table;
    return table;
}

HANDLE ObjectTable::add(std::unique_ptr<Object> object) {
    if (!object) return 0;
    if (!free_.empty()) {
        HANDLE h = free_.front();
        free_.pop_front();
        slots_[h] = std::move(object);
        return h;
    }
    // Appending stops at handle 0xFFFF: once the vector holds 0x10000 slots, add answers 0.
    if (slots_.size() > kMaxHandles) return 0;
    slots_.push_back(std::move(object));
    return static_cast<HANDLE>(slots_.size() - 1);
}

Object* ObjectTable::find(HANDLE handle) const {
    if (handle == 0 || handle >= slots_.size()) return nullptr;
    return slots_[handle].get();
}

bool ObjectTable::remove(HANDLE handle) {
    if (!find(handle)) return false;
    slots_[handle].reset();
    free_.push_back(handle);
    return true;
}

}  // namespace gdi
