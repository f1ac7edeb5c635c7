/*
 * Lays out and draws the items of a window's menu bar, and keeps one highlighted bar item for the
 * whole program while a menu is tracked. Frame painting calls draw_menu_bar with its DC, and
 * bar_item_rects repeats the same layout with the window's own DC. set_bar_highlight changes the
 * shared highlight and then redraws the affected frames through redraw_menu_bar.
 */
#include "platform/user/menus/menu_bar.h"

#include "platform/user/frame.h"
#include "platform/user/menus/menu_painter.h"
#include "platform/user/menus/menu_table.h"
#include "platform/user/painting.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

struct Highlight {
    HWND hwnd = 0;
    int index = -1;
};

Highlight& highlight() {
    static Highlight h;
    return h;
}

}  // namespace

void draw_menu_bar(HWND hwnd, HMENU menu, HDC hdc, const RECT& bar) {
    Menu* m = find_menu(menu);
    if (!m) return;
    std::vector<RECT> rects = layout_bar(hdc, *m, bar);
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // An item is lit by its own MF_HILITE flag or by the shared highlight, when that highlight
        // belongs to this window.
        bool lit = (it.flags & MF_HILITE) ||
                   (highlight().hwnd == hwnd && highlight().index == static_cast<int>(i));
        draw_item(hdc, it, rects[i], lit, true);
    }
}

std::vector<RECT> bar_item_rects(const Window& w) {
    Menu* m = find_menu(w.menu);
    RECT bar = menu_bar_rect(w);
    if (!m || bar.right <= bar.left) return {};
    HDC hdc = GetWindowDC(w.handle);
    if (!hdc) return {};
    std::vector<RECT> rects = layout_bar(hdc, *m, bar);
    ReleaseDC(w.handle, hdc);
    return rects;
}

void redraw_menu_bar(Window& w) {
    if (!w.visible()) return;
    HWND h = w.handle;
    w.frame_dirty = true;
    paint_frame_if_dirty(w);
    // The window is found again by handle rather than through w, so damage is only reported for a
    // window still in the table after its frame is painted.
    if (Window* again = find_window(h)) damage(*again);
}

void set_bar_highlight(HWND hwnd, int index) {
    Highlight& hl = highlight();
    HWND before = hl.hwnd;
    // A negative index clears the owning window as well.
    hl = {index < 0 ? HWND{0} : hwnd, index};
    // Redraws the previous owner and the new window, only once when they are the same.
    for (HWND h : {before, hwnd}) {
        Window* w = find_window(h);
        if (w && has_menu_bar(*w)) redraw_menu_bar(*w);
        if (before == hwnd) break;
    }
}

}  // namespace user
