/*
 * Keeps two process-wide tables under one mutex. found_ maps handles to resource pointers, a
 * handle being the index plus one. loaded_ records, for each loaded found handle, its global block
 * and a load count. load copies the bytes into a moveable block once and counts later loads, free
 * undoes them, and forget blanks a module's found entries before the module is destroyed.
 */
#include "platform/kernel/module/resource_handles.h"

#include <algorithm>
#include <cstring>

#include "win/memory.h"

namespace kernel {

ResourceHandles& ResourceHandles::instance() {
    static ResourceHandles table;
    return table;
}

HRSRC ResourceHandles::handle_for(const Resource* resource) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < found_.size(); ++i) {
        if (found_[i] == resource) return static_cast<HRSRC>(i + 1);
    }
    // Handles run from 1 to 0xFFFE; once that many resources have been found, new ones get 0.
    if (found_.size() >= 0xFFFE) return 0;
    found_.push_back(resource);
    return static_cast<HRSRC>(found_.size());
}

const Resource* ResourceHandles::resource(HRSRC handle) const {
    std::lock_guard lock(mutex_);
    if (handle == 0 || handle > found_.size()) return nullptr;
    return found_[handle - 1];
}

HGLOBAL ResourceHandles::load(HRSRC handle) {
    // Called before taking the lock, because resource() locks the same non-recursive mutex itself.
    const Resource* r = resource(handle);
    if (r == nullptr) return 0;
    std::lock_guard lock(mutex_);
    for (auto& l : loaded_) {
        if (l.source == handle) {
            ++l.loads;
            return l.memory;
        }
    }
    // A resource with no bytes still gets a 1-byte zeroed block, so a successful load never
    // answers 0.
    const auto size = static_cast<DWORD>(std::max<std::size_t>(r->data.size(), 1));
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (memory == 0) return 0;
    char* p = GlobalLock(memory);
    if (p == nullptr) {
        GlobalFree(memory);
        return 0;
    }
    if (!r->data.empty()) std::memcpy(p, r->data.data(), r->data.size());
    GlobalUnlock(memory);
    loaded_.push_back(Loaded{handle, memory, 1});
    return memory;
}

bool ResourceHandles::free(HGLOBAL handle) {
    std::lock_guard lock(mutex_);
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if (it->memory != handle) continue;
        // Only the last free releases the block and its record; earlier ones just lower the count.
        if (--it->loads == 0) {
            GlobalFree(it->memory);
            loaded_.erase(it);
        }
        return false;
    }
    return true;
}

void ResourceHandles::forget(const Module& module) {
    std::lock_guard lock(mutex_);
    for (const Resource& r : module.resources()) {
        // Slots are set to null rather than erased, so other resources' indexes, and thus their
        // handles, never shift, and a blanked slot is never handed out again.
        std::replace(found_.begin(), found_.end(), &r, static_cast<const Resource*>(nullptr));
    }
}

}  // namespace kernel
