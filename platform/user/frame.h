// The non-client frame: how wide borders, caption, menu bar and scroll bars
// are for a style, where the window and client areas lie on the screen, and
// which part of the frame a point hits.
#pragma once

#include "platform/user/window.h"

#pragma GCC visibility push(default)

namespace user {

// The frame thickness of a style (0, a 1-pixel border, a dialog frame or a
// sizing frame), per side.
int frame_thickness(DWORD style, DWORD ex_style);
bool has_caption(DWORD style);
// True for a window that shows a menu bar (not a child, menu handle set).
bool has_menu_bar(const Window& w);
// The client rectangle that the default frame leaves inside `window`
// (the same coordinates), as DefWindowProc's WM_NCCALCSIZE answers.
RECT default_client_rect(const Window& w, const RECT& window);

// Parts of the frame, in window coordinates (0, 0 = the window's top-left).
RECT caption_rect(const Window& w);
RECT sysmenu_box(const Window& w);
RECT minimize_box(const Window& w);
RECT maximize_box(const Window& w);
RECT menu_bar_rect(const Window& w);
RECT vscroll_rect(const Window& w);
RECT hscroll_rect(const Window& w);

// The screen position of the window's top-left and of its client area's top-left.
POINT window_origin(const Window& w);
POINT client_origin(const Window& w);
// The default WM_NCHITTEST answer for a screen point.
LRESULT hit_test(const Window& w, POINT screen);

bool point_in(const RECT& r, int x, int y);

}  // namespace user

#pragma GCC visibility pop
