// A mouse press on a scroll bar: an arrow or a page area sends its scroll
// code, again and again after a moment while it is held with the pointer on
// it, then SB_ENDSCROLL; the thumb is dragged with SB_THUMBTRACK until the
// button comes up, then SB_THUMBPOSITION and SB_ENDSCROLL. The press ends when
// the button comes up, however that is read, or the bar loses the mouse.
#pragma once

#include "win/user.h"

namespace user {

struct ScrollTarget {
    HWND notify = 0;       // hears WM_VSCROLL / WM_HSCROLL
    HWND control = 0;      // the scroll-bar control (lParam's high word), 0 for a window's bar
    HWND state_owner = 0;  // the window whose bar state is read
    int bar = SB_VERT;     // SB_HORZ, SB_VERT or SB_CTL
    bool vertical = true;
    RECT screen_rect{};  // the bar on the screen
};

// Runs the press at the screen point `pt`.
void track_scroll_press(const ScrollTarget& target, POINT pt);
// Sends one scroll message with `code` and `pos`.
void send_scroll(const ScrollTarget& target, int code, int pos);

}  // namespace user
