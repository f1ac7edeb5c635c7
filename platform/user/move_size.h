// Moving and sizing a window by hand (SC_MOVE, SC_SIZE): with the mouse from
// a press on the caption or a sizing border, or with the arrow keys from the
// system menu. The window follows the pointer as it moves; Esc puts it back.
#pragma once

#include "win/user.h"

#pragma GCC visibility push(default)

namespace user {

// The window rectangle after the pointer moved by `delta` since a drag that
// hit `hit` began on `start` (HTCAPTION moves; HTLEFT..HTBOTTOMRIGHT move
// those edges). Sizes stay within `min_size`..`max_size`, the fixed edges
// staying put.
RECT dragged_rect(const RECT& start, LRESULT hit, POINT delta, POINT min_size, POINT max_size);

// The hit test a SC_SIZE command's low bits name (1 left ... 8 bottom right,
// as a border press sends it), or HTNOWHERE for a sizing from the keyboard.
LRESULT size_hit_of(WPARAM command);

// Runs the move or size loop for `hwnd` until the button is released (mouse)
// or Enter or Esc is pressed; `command` is the WM_SYSCOMMAND wParam and
// `screen` the pointer where it began.
void track_move_size(HWND hwnd, WPARAM command, POINT screen);

}  // namespace user

#pragma GCC visibility pop
