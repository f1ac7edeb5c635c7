// The program's windows by handle, its registered classes, and the desktop
// window at the root of the window tree. Handles are made in one place
// (allocate_window_handle) so that the desktop can make them unique across
// programs (desktop_seam.h).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user/window.h"
#include "platform/user/window_class.h"

#pragma GCC visibility push(default)

namespace user {

class WindowTable {
public:
    // Answers the one table of the program.
    static WindowTable& instance();

    // Answers the live window under `hwnd`, or nullptr (0, unknown, another
    // program's, or already freed).
    Window* find(HWND hwnd) const;
    // Takes a new window under a fresh handle; answers it, or nullptr when no
    // handle is left.
    Window* add(std::unique_ptr<Window> window);
    // Frees the window and its handle.
    void remove(HWND hwnd);
    // Every live window, in creation order.
    std::vector<HWND> all() const;

    // The top-level windows, topmost first (the desktop's children).
    std::vector<HWND>& top_level() { return top_level_; }
    // The desktop window's handle (made on first use).
    HWND desktop();

    // Classes: registered here, looked up by name (instance classes first).
    WindowClass* find_class(const std::string& name, HINSTANCE instance) const;
    WindowClass* find_class_atom(ATOM atom) const;
    WindowClass* add_class(const WNDCLASS& wc, bool system);
    bool remove_class(const std::string& name, HINSTANCE instance);

private:
    std::unordered_map<HWND, std::unique_ptr<Window>> windows_;
    std::vector<HWND> order_;
    std::vector<HWND> top_level_;
    std::vector<std::unique_ptr<WindowClass>> classes_;
    ATOM next_atom_ = 0xC000;
    HWND desktop_ = 0;
};

// Makes a window handle: the desktop's allocator when installed, else the next
// free local number. Answers 0 when none is left.
HWND allocate_window_handle();
// Returns a handle made by allocate_window_handle.
void release_window_handle(HWND hwnd);

// Shorthand for WindowTable::instance().find(hwnd).
Window* find_window(HWND hwnd);

}  // namespace user

#pragma GCC visibility pop
