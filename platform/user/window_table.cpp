/*
 * Hands out window handles and keeps the program's one table of windows and classes. Handles come
 * from the desktop seam's allocator when one is installed, else from a local set of even numbers
 * 0x0100..0xFFEE. remove takes a window out of the map, the creation order and the top-level list
 * before it releases the handle. Classes sit in one list, searched by name or by atom, and each
 * new class gets the next atom from 0xC000.
 */
#include "platform/user/window_table.h"

#include <algorithm>
#include <set>

#include "platform/user/desktop_seam.h"

namespace user {

namespace {

// Local handles: even numbers from 0x0100, so that they never meet 0 or 0xFFFF.
std::set<HWND>& local_handles() {
    static std::set<HWND> used;
    return used;
}

}  // namespace

HWND allocate_window_handle() {
    DesktopSeam& seam = desktop_seam();
    if (seam.allocate_handle) return seam.allocate_handle();
    static HWND next = 0x0100;
    auto& used = local_handles();
    // 0x8000 tries are more than the 32632 even values in range, so every slot is tested once
    // before 0 is answered.
    for (int tries = 0; tries < 0x8000; ++tries) {
        HWND h = next;
        next = static_cast<HWND>(next + 2);
        // After 0xFFEE is handed out, next would be 0xFFF0 and starts again at 0x0100; the search
        // goes on past the last handle instead of refilling freed low numbers first.
        if (next < 0x0100 || next >= 0xFFF0) next = 0x0100;
        if (!used.count(h)) {
            used.insert(h);
            return h;
        }
    }
    return 0;
}

void release_window_handle(HWND hwnd) {
    DesktopSeam& seam = desktop_seam();
    if (seam.release_handle) {
        seam.release_handle(hwnd);
        return;
    }
    local_handles().erase(hwnd);
}

WindowTable& WindowTable::instance() {
    static WindowTable table;
    return table;
}

Window* WindowTable::find(HWND hwnd) const {
    if (hwnd == 0) return nullptr;
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

Window* WindowTable::add(std::unique_ptr<Window> window) {
    HWND h = allocate_window_handle();
    if (h == 0) return nullptr;
    window->handle = h;
    // Taken before the move, which leaves window empty.
    Window* w = window.get();
    windows_[h] = std::move(window);
    order_.push_back(h);
    return w;
}

void WindowTable::remove(HWND hwnd) {
    // An unknown or already removed handle stops here, so a second remove never releases a handle
    // that may have been handed out again.
    if (windows_.erase(hwnd) == 0) return;
    order_.erase(std::remove(order_.begin(), order_.end(), hwnd), order_.end());
    top_level_.erase(std::remove(top_level_.begin(), top_level_.end(), hwnd), top_level_.end());
    release_window_handle(hwnd);
}

std::vector<HWND> WindowTable::all() const {
    return order_;
}

HWND WindowTable::desktop() {
    if (desktop_ == 0) desktop_ = allocate_window_handle();
    return desktop_;
}

WindowClass* WindowTable::find_class(const std::string& name, HINSTANCE instance) const {
    WindowClass* any = nullptr;
    for (const auto& c : classes_) {
        if (!same_name(c->name(), name)) continue;
        if (!c->system() && c->info().hInstance == instance) return c.get();
        // Without an exact instance match, the fallback is the first name match, replaced by any
        // later system or CS_GLOBALCLASS one: with a plain class of instance 2 and then a system
        // class of the same name, a query for instance 1 answers the system class.
        if (any == nullptr || c->system() || (c->info().style & CS_GLOBALCLASS)) any = c.get();
    }
    return any;
}

WindowClass* WindowTable::find_class_atom(ATOM atom) const {
    for (const auto& c : classes_)
        if (c->atom() == atom) return c.get();
    return nullptr;
}

WindowClass* WindowTable::add_class(const WNDCLASS& wc, bool system) {
    classes_.push_back(std::make_unique<WindowClass>(wc, next_atom_++, system));
    return classes_.back().get();
}

bool WindowTable::remove_class(const std::string& name, HINSTANCE instance) {
    for (auto it = classes_.begin(); it != classes_.end(); ++it) {
        WindowClass& c = **it;
        if (same_name(c.name(), name) && !c.system() && c.info().hInstance == instance) {
            if (c.windows > 0) return false;
            classes_.erase(it);
            return true;
        }
    }
    return false;
}

Window* find_window(HWND hwnd) {
    return WindowTable::instance().find(hwnd);
}

}  // namespace user
