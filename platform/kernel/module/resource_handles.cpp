#include "platform/kernel/module/resource_handles.h"

namespace kernel {

ResourceHandles& ResourceHandles::instance() {
    static ResourceHandles table;
    return table;
}

HRSRC ResourceHandles::handle_for(const Resource* resource) {
    for (std::size_t i = 0; i < found_.size(); ++i) {
        if (found_[i] == resource) return static_cast<HRSRC>(i + 1);
    }
    if (found_.size() >= 0xFFFE) return 0;
    found_.push_back(resource);
    return static_cast<HRSRC>(found_.size());
}

const Resource* ResourceHandles::resource(HRSRC handle) const {
    if (handle == 0 || handle > found_.size()) return nullptr;
    return found_[handle - 1];
}

ResourceHandles::Loaded* ResourceHandles::loaded(HGLOBAL handle) {
    if (handle < kFirstLoaded || handle > kLastLoaded) return nullptr;
    const std::size_t index = handle - kFirstLoaded;
    if (index >= loaded_.size() || loaded_[index].loads == 0) return nullptr;
    return &loaded_[index];
}

bool ResourceHandles::is_loaded(HGLOBAL handle) const {
    return const_cast<ResourceHandles*>(this)->loaded(handle) != nullptr;
}

HGLOBAL ResourceHandles::load(HRSRC handle) {
    const Resource* r = resource(handle);
    if (r == nullptr) return 0;
    std::size_t free_slot = loaded_.size();
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i].loads > 0 && loaded_[i].source == handle) {
            ++loaded_[i].loads;
            return static_cast<HGLOBAL>(kFirstLoaded + i);
        }
        if (loaded_[i].loads == 0 && free_slot == loaded_.size()) free_slot = i;
    }
    if (free_slot == loaded_.size()) {
        if (kFirstLoaded + loaded_.size() > kLastLoaded) return 0;
        loaded_.emplace_back();
    }
    Loaded& slot = loaded_[free_slot];
    slot.source = handle;
    slot.loads = 1;
    slot.locks = 0;
    slot.bytes.assign(r->data.begin(), r->data.end());
    return static_cast<HGLOBAL>(kFirstLoaded + free_slot);
}

std::uint8_t* ResourceHandles::lock(HGLOBAL handle) {
    Loaded* l = loaded(handle);
    if (l == nullptr) return nullptr;
    ++l->locks;
    // An empty resource still answers a valid (one-past) address.
    if (l->bytes.empty()) l->bytes.reserve(1);
    return l->bytes.data() != nullptr ? l->bytes.data() : nullptr;
}

bool ResourceHandles::unlock(HGLOBAL handle) {
    Loaded* l = loaded(handle);
    if (l == nullptr || l->locks == 0) return false;
    --l->locks;
    return l->locks > 0;
}

bool ResourceHandles::free(HGLOBAL handle) {
    Loaded* l = loaded(handle);
    if (l == nullptr) return true;
    if (--l->loads == 0) {
        l->locks = 0;
        l->bytes.clear();
        l->bytes.shrink_to_fit();
    }
    return false;
}

}  // namespace kernel
