// Placing windows: sizes and positions, minimized and maximized states,
// visibility, z-order, and keeping the screen told where top-level windows are.
#pragma once

#include "platform/user/window.h"

namespace user {

// Moves and sizes `w` to `rect` (parent client coordinates): the frame is
// recomputed (WM_NCCALCSIZE), WM_SIZE and WM_MOVE are sent when the client
// area's size or position changed, and what changed is repainted unless
// SWP_NOREDRAW is in `flags`.
void apply_rect(Window& w, RECT rect, UINT flags);
// ShowWindow for every SW_* command; `from_create` leaves out WM_CHILDACTIVATE.
// Answers whether the window was visible before.
bool show_window(Window& w, int cmd, bool from_create);
// Hides or shows a window because its owner closed to an icon or opened again
// (the default WM_SHOWWINDOW with SW_PARENTCLOSING / SW_PARENTOPENING).
void show_for_owner(Window& w, bool show);
// Makes the window the topmost of its siblings; a top-level window's owned
// windows stay above it.
void raise_window(Window& w);
// Tells the screen where a top-level window is, how it is framed, its state
// (minimized, maximized, active), whether it is shown, and the order of all
// top-level windows.
void sync_screen(Window& w);
// Tells the screen a top-level window's text (its title); nothing for a child.
void sync_title(const Window& w);
// Tells the screen a new top-level window's class icon, when it has one.
void sync_icon(const Window& w);
// True when the window's system menu offers Close (a program may delete or
// grey it): only then may a window manager's close button close it.
bool offers_close(const Window& w);
// The default MINMAXINFO of a window, after WM_GETMINMAXINFO.
MINMAXINFO min_max_info(Window& w);
// The siblings list that holds `w` (its parent's children, or the top-level list).
std::vector<HWND>& siblings_of(const Window& w);
// The enabled, shown window under a screen point (the deepest child), or 0.
// With `include_disabled` a disabled window is answered too.
HWND window_at(POINT screen, bool include_disabled);

}  // namespace user
