/*
 * Draws the frame's scroll bars and starts a press on one of them. Painting draws each bar whose
 * rectangle is not empty, using that bar's stored scroll state. A press converts the bar's
 * rectangle to screen coordinates and passes it to the tracking code, with the window receiving
 * the scroll messages and owning the state.
 */
#include "platform/user/controls/scrollbar/window_scroll_bars.h"

#include "platform/user/controls/scrollbar/scroll_geometry.h"
#include "platform/user/controls/scrollbar/scroll_tracking.h"
#include "platform/user/frame.h"
#include "platform/user/window_table.h"

namespace user {

void paint_window_scroll_bars(HWND hwnd, HDC hdc, const RECT& vbar, const RECT& hbar) {
    if (vbar.right > vbar.left)
        ScrollGeometry::of(vbar, true, scroll_state(hwnd, SB_VERT)).draw(hdc);
    if (hbar.right > hbar.left)
        ScrollGeometry::of(hbar, false, scroll_state(hwnd, SB_HORZ)).draw(hdc);
}

void press_window_scroll_bar(HWND hwnd, LRESULT hit, POINT pt) {
    Window* w = find_window(hwnd);
    if (!w) return;
    // Any hit other than HTVSCROLL is handled as the horizontal bar.
    bool vertical = hit == HTVSCROLL;
    RECT r = vertical ? vscroll_rect(*w) : hscroll_rect(*w);
    POINT o = window_origin(*w);
    // The rectangle is moved by the window's origin so that it matches the screen point pt.
    OffsetRect(&r, o.x, o.y);
    ScrollTarget t;
    t.notify = hwnd;
    t.state_owner = hwnd;
    t.bar = vertical ? SB_VERT : SB_HORZ;
    t.vertical = vertical;
    t.screen_rect = r;
    track_scroll_press(t, pt);
}

}  // namespace user
