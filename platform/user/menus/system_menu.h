// System menus: every window with a system menu box gets its own copy of the
// standard one on first use (GetSystemMenu), which it may change; the copy
// goes with the window, or back to the standard with a revert.
#pragma once

#include "win/user.h"

namespace user {

// The window's own copy of the system menu, made when `create` and there is
// none yet; answers 0 for an unknown window (or no copy without `create`).
HMENU system_menu_of(HWND hwnd, bool create);
// Destroys the window's copy, if any.
void forget_system_menu(HWND hwnd);
// Greys the standard commands that the window's state rules out (Restore of a
// normal window, Move of a maximized one, Size without a sizing frame,
// Minimize and Maximize without their boxes or in that state already).
void prepare_system_menu(HWND hwnd, HMENU menu);

}  // namespace user
