// Keyboard focus, activation and mouse capture of the program.
//
// Activating a top-level window: the window losing activation hears
// WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE), the program hears
// WM_ACTIVATEAPP when it gains or loses activation as a whole, and the new
// window is brought to the top and hears WM_NCACTIVATE(TRUE) and
// WM_ACTIVATE(how); its default processing gives it the focus. Moving the
// focus sends WM_KILLFOCUS to the old focus window, then WM_SETFOCUS to the new.
#pragma once

#include "win/user.h"

namespace user {

HWND focus_window();
HWND active_window();
HWND capture_window();

// Moves the focus (0: nowhere), activating the new window's top-level window
// first. Answers the window that had the focus.
HWND set_focus(HWND hwnd);
// Activates a top-level window (a child activates its top-level window), or
// none with 0. `how` is WA_ACTIVE or WA_CLICKACTIVE. Answers the previous one.
HWND set_active(HWND hwnd, WPARAM how);
// Activates the window that should be active when `leaving` (and its owned
// windows) can no longer be: its owner when shown and enabled, else the
// topmost shown, enabled top-level window, else none (or, with
// `stay_if_none`, `leaving` stays active).
void activate_next(HWND leaving, bool stay_if_none = false);
HWND set_capture(HWND hwnd);
void release_capture();
// Forgets a window that is going away (focus, activation and capture move on).
void forget_window(HWND hwnd);

}  // namespace user
