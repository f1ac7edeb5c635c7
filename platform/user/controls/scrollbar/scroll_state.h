// The range and position of a scroll bar: a window's horizontal or vertical
// bar (SB_HORZ, SB_VERT), kept with the window as a property so that it goes
// with the window, or a scroll-bar control's own (SB_CTL), kept in the
// control's instance. A window's bar never set has the range 0 to 100 and the
// position 0; a control's starts at 0 to 0.
#pragma once

#include "platform/user/instance_table.h"
#include "win/user.h"

namespace user {

struct ScrollState {
    int min = 0;
    int max = 100;
    int pos = 0;
};

// The instance of a "scrollbar" control: its bar.
struct ScrollBarControl : WindowInstance {
    ScrollState bar{0, 0, 0};
};

// The state of `bar` of `hwnd` (the default for a window without one).
ScrollState scroll_state(HWND hwnd, int bar);
// Stores the state; the position is kept within the range. SB_CTL is stored
// only for a scroll-bar control.
void set_scroll_state(HWND hwnd, int bar, ScrollState s);

}  // namespace user
