// The menu bar of a top-level window: where its items lie and how it is
// drawn in the window's frame (the draw hook of the menu seam).
#pragma once

#include <vector>

#include "platform/user/window.h"

#pragma GCC visibility push(default)

namespace user {

// Draws `menu`'s items into `bar` of `hdc` (window coordinates); the frame has
// already filled the bar with the menu colour.
void draw_menu_bar(HWND hwnd, HMENU menu, HDC hdc, const RECT& bar);
// The rectangles of the bar's items in window coordinates, one per item (an
// empty rectangle for an item that does not fit); empty without a bar.
std::vector<RECT> bar_item_rects(const Window& w);
// Draws the frame, and so the bar, again now.
void redraw_menu_bar(Window& w);

// The bar item shown highlighted while the menu of `hwnd` is tracked (-1 none,
// kSystemBoxHighlight the system menu box); setting it redraws the bar.
constexpr int kSystemBoxHighlight = -2;
void set_bar_highlight(HWND hwnd, int index);

}  // namespace user

#pragma GCC visibility pop
