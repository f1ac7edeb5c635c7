/*
 * Tracks which connection owns each window handle and which of those handles are published as
 * top-level windows with a class and a title. `allocate` draws handles from a rotating counter and
 * records the owner in `owners_`. `publish`, `retitle` and `unpublish` keep `published_` in
 * publication order, and `find` and `list` read it. Publishing needs ownership, and both `release`
 * and `remove_owner` drop published entries together with ownership, so every published entry's
 * handle is owned by that entry's owner.
 */
#include "platform/desktop/window_directory.h"

#include <algorithm>

#include "platform/desktop/ansi_fold.h"

namespace desktop {

std::uint16_t WindowDirectory::allocate(std::uint32_t owner) {
    // 0xFFFF − 0x0100 gives 65279 candidates, 0x0100 through 0xFFFE, and each is tried at most
    // once per call.
    constexpr std::uint32_t kCount = kBroadcast - kFirstHandle;
    for (std::uint32_t tries = 0; tries < kCount; ++tries) {
        std::uint16_t candidate = next_;
        // The counter is computed in int, so the sum never overflows. After 0xFFFE comes 0x0100,
        // so the broadcast handle and the values below 0x0100 are never handed out.
        next_ = (next_ + 1 >= kBroadcast) ? kFirstHandle : static_cast<std::uint16_t>(next_ + 1);
        if (!owners_.contains(candidate)) {
            owners_[candidate] = owner;
            return candidate;
        }
    }
    // Every candidate is already owned.
    return 0;
}

void WindowDirectory::release(std::uint16_t handle, std::uint32_t owner) {
    auto it = owners_.find(handle);
    // An unknown handle, or one owned by another connection, is left alone.
    if (it == owners_.end() || it->second != owner) return;
    // Unpublishing before erasing means no published entry is left pointing at a freed handle.
    unpublish(handle, owner);
    owners_.erase(it);
}

bool WindowDirectory::publish(std::uint16_t handle, std::uint32_t owner,
                              std::string_view class_name, std::string_view title) {
    auto it = owners_.find(handle);
    if (it == owners_.end() || it->second != owner) return false;
    // Publishing an already published handle updates its strings in place and keeps its position
    // in the order.
    for (auto& w : published_) {
        if (w.handle == handle) {
            w.class_name = class_name;
            w.title = title;
            return true;
        }
    }
    published_.push_back(WindowEntry{handle, owner, std::string(class_name), std::string(title)});
    return true;
}

void WindowDirectory::retitle(std::uint16_t handle, std::uint32_t owner, std::string_view title) {
    for (auto& w : published_) {
        if (w.handle == handle && w.owner == owner) w.title = title;
    }
}

void WindowDirectory::unpublish(std::uint16_t handle, std::uint32_t owner) {
    std::erase_if(published_,
                  [&](const WindowEntry& w) { return w.handle == handle && w.owner == owner; });
}

std::uint16_t WindowDirectory::find(const std::optional<std::string>& class_name,
                                    const std::optional<std::string>& title) const {
    for (const auto& w : published_) {
        // A nullopt criterion skips its test, so find(nullopt, nullopt) answers the first
        // published handle, or 0 when none is published.
        if (class_name && !ansi_equal_nocase(w.class_name, *class_name)) continue;
        if (title && !ansi_equal_nocase(w.title, *title)) continue;
        return w.handle;
    }
    return 0;
}

std::optional<std::uint32_t> WindowDirectory::owner_of(std::uint16_t handle) const {
    auto it = owners_.find(handle);
    if (it == owners_.end()) return std::nullopt;
    return it->second;
}

const WindowEntry* WindowDirectory::published(std::uint16_t handle) const {
    for (const auto& w : published_) {
        if (w.handle == handle) return &w;
    }
    return nullptr;
}

std::vector<WindowEntry> WindowDirectory::list() const {
    // Answers a copy, so callers may hold it while the directory changes.
    return published_;
}

void WindowDirectory::remove_owner(std::uint32_t owner) {
    std::erase_if(published_, [&](const WindowEntry& w) { return w.owner == owner; });
    std::erase_if(owners_, [&](const auto& kv) { return kv.second == owner; });
}

}  // namespace desktop
