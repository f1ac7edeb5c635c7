// The scroll bars of windows with WS_VSCROLL or WS_HSCROLL, in their frames:
// drawn with their thumbs, and pressed with the mouse.
#pragma once

#include "win/user.h"

namespace user {

// Draws the bars of `hwnd` into `hdc` (window coordinates) at `vbar` and
// `hbar` (window coordinates; empty when the window has no such bar).
void paint_window_scroll_bars(HWND hwnd, HDC hdc, const RECT& vbar, const RECT& hbar);
// A press on the frame's bar `hit` (HTVSCROLL or HTHSCROLL) at screen point `pt`.
void press_window_scroll_bar(HWND hwnd, LRESULT hit, POINT pt);

}  // namespace user
