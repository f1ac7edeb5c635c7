// One window of the layer: its class, styles, relations, placement, texts,
// extra bytes, properties and painting state. Plain data; the operations live
// in the files named after them (creation.cpp, placement.cpp, painting.cpp...).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "win/user.h"

namespace user {

class WindowClass;

struct Window {
    HWND handle = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = 0;  // 0 for a top-level window (its parent is the desktop)
    HWND owner = 0;   // a top-level window's owner (children: only where the layer sets one)
    // Children, topmost first (the z-order among siblings).
    std::vector<HWND> children;
    WORD id = 0;            // a child's id (its "menu" argument)
    HMENU menu = 0;         // a top-level window's menu bar
    HMENU system_menu = 0;  // its own copy of the system menu, once asked for
    HINSTANCE instance = 0;

    // Placement, in the parent's client coordinates (screen coordinates for a
    // top-level window): the whole window, and its client area.
    RECT rect{};
    RECT client{};
    // The placement to go back to after minimizing or maximizing.
    RECT normal{};
    bool minimized = false;
    bool maximized = false;
    bool restore_maximized = false;  // minimized from the maximized state

    std::string text;
    std::vector<std::uint8_t> extra;
    std::vector<std::pair<std::string, LPARAM>> props;

    bool nc_created = false;  // WM_NCCREATE was answered
    bool destroying = false;  // DestroyWindow has begun

    // Painting: the invalid part of the client area (client coordinates), whether
    // BeginPaint must erase it first, and whether the frame needs drawing.
    gdi::Region update;
    bool erase = false;
    bool frame_dirty = false;
    bool caption_active = false;
    bool redraw_off = false;  // WM_SETREDRAW FALSE
    // Hidden because its owner was minimized; shown again when the owner opens.
    bool hidden_by_owner = false;

    // A top-level window's pixels: the whole window rectangle.
    gdi::Surface surface;

    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool disabled() const { return (style & WS_DISABLED) != 0; }
    bool child() const { return (style & WS_CHILD) != 0; }
    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
    int client_width() const { return client.right - client.left; }
    int client_height() const { return client.bottom - client.top; }
};

}  // namespace user
