#include "platform/user/instance_table.h"

#include <unordered_map>

#include "platform/user/window_table.h"

namespace user {

namespace {

std::unordered_map<HWND, std::shared_ptr<WindowInstance>>& table() {
    static std::unordered_map<HWND, std::shared_ptr<WindowInstance>> all;
    return all;
}

// The innermost call of a window procedure on this thread; each names the one
// around it.
thread_local InstanceHold* g_innermost = nullptr;

std::shared_ptr<WindowInstance> shared_instance(HWND hwnd) {
    auto it = table().find(hwnd);
    return it == table().end() ? nullptr : it->second;
}

}  // namespace

WindowInstance* attach_instance(HWND hwnd, std::shared_ptr<WindowInstance> instance) {
    if (!instance || !find_window(hwnd)) return nullptr;
    table()[hwnd] = instance;
    // The calls under way for this window hold it as well.
    for (InstanceHold* h = g_innermost; h; h = h->outer_)
        if (h->hwnd_ == hwnd && !h->held_) h->held_ = instance;
    return instance.get();
}

WindowInstance* find_instance(HWND hwnd) {
    auto it = table().find(hwnd);
    return it == table().end() ? nullptr : it->second.get();
}

void erase_instance(HWND hwnd) {
    auto it = table().find(hwnd);
    if (it == table().end()) return;
    std::shared_ptr<WindowInstance> last = std::move(it->second);
    table().erase(it);
    last->gone_ = true;
    // `last` lets go here: the instance ends now unless a call holds it.
}

InstanceHold::InstanceHold(HWND hwnd)
    : hwnd_(hwnd), held_(shared_instance(hwnd)), outer_(g_innermost) {
    g_innermost = this;
}

InstanceHold::~InstanceHold() {
    g_innermost = outer_;
}

}  // namespace user
