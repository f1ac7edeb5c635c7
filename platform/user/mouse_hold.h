// The loop of a mouse press that is followed until the button comes up (a
// scroll bar's thumb or arrow, a frame moved or sized by its edge).
#pragma once

#include <functional>

#include "win/user.h"

namespace user {

// Runs while the left button is held and `capture` keeps the mouse. Mouse
// messages and the ticks of the thread timer `timer` (0: none) go to `handle`,
// which answers false when the press is over; everything else (painting what
// the press uncovered, other timers, keys, other programs' messages) is
// translated and dispatched as the program's own loop would. It ends when the
// button comes up, however that is read (by `handle`, by a window the loop
// dispatched to, or already before), or when `capture` loses the mouse; a
// WM_QUIT met is put back.
void hold_mouse(HWND capture, UINT timer, const std::function<bool(const MSG&)>& handle);

}  // namespace user
