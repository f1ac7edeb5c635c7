// The range and position of a scroll bar: a window's horizontal or vertical
// bar (SB_HORZ, SB_VERT) or a scroll-bar control's own (SB_CTL). Kept with
// the window as a property, so that it goes with the window; a bar never set
// has the range 0 to 100 and the position 0.
#pragma once

#include "win/user.h"

namespace user {

struct ScrollState {
    int min = 0;
    int max = 100;
    int pos = 0;
};

// The state of `bar` of `hwnd` (the default for a window without one).
ScrollState scroll_state(HWND hwnd, int bar);
// Stores the state; the position is kept within the range.
void set_scroll_state(HWND hwnd, int bar, ScrollState s);

}  // namespace user
