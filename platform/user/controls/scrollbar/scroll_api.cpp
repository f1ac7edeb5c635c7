// SetScrollPos, SetScrollRange and their companions over windows' bars and
// scroll-bar controls.
#include <algorithm>

#include "platform/user/controls/scrollbar/scroll_state.h"
#include "platform/user/painting.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// The style bit that shows a window's bar.
DWORD style_bit(int bar) {
    return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// Draws a bar again: a control's client area, or the window's frame.
void redraw_bar(HWND hwnd, int bar) {
    Window* w = find_window(hwnd);
    if (!w || !w->visible()) return;
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    // A frame already waiting to be drawn gets the bar then, in its turn
    // after the windows under it (drawing it now, the parent's background
    // could still come over it).
    if (w->frame_dirty) return;
    w->frame_dirty = true;
    paint_frame_if_dirty(*w);
    if (Window* again = find_window(hwnd)) damage(*again);
}

// Adds or removes a window's bar; the client area changes with it.
void show_bar(HWND hwnd, int bar, bool show) {
    Window* w = find_window(hwnd);
    if (!w) return;
    DWORD want = style_bit(bar);
    DWORD style = show ? (w->style | want) : (w->style & ~want);
    if (style == w->style) return;
    w->style = style;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (Window* again = find_window(hwnd); again && again->visible()) invalidate_all(*again);
}

// True for SB_HORZ, SB_VERT and SB_CTL.
bool valid_bar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT || bar == SB_CTL;
}

}  // namespace

}  // namespace user

using namespace user;

int SetScrollPos(HWND hwnd, int nBar, int nPos, BOOL bRedraw) {
    if (!find_window(hwnd) || !valid_bar(nBar)) return 0;
    ScrollState s = scroll_state(hwnd, nBar);
    int old = s.pos;
    s.pos = nPos;
    set_scroll_state(hwnd, nBar, s);
    if (bRedraw) redraw_bar(hwnd, nBar);
    return old;
}

int GetScrollPos(HWND hwnd, int nBar) {
    if (!find_window(hwnd) || !valid_bar(nBar)) return 0;
    return scroll_state(hwnd, nBar).pos;
}

void SetScrollRange(HWND hwnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    if (!find_window(hwnd) || !valid_bar(nBar)) return;
    ScrollState s = scroll_state(hwnd, nBar);
    s.min = nMinPos;
    s.max = nMaxPos;
    set_scroll_state(hwnd, nBar, s);
    if (nBar != SB_CTL) {
        Window* w = find_window(hwnd);
        bool shown = (w->style & style_bit(nBar)) != 0;
        bool want = nMinPos != nMaxPos;
        if (shown != want) {
            show_bar(hwnd, nBar, want);
            return;
        }
    }
    if (bRedraw) redraw_bar(hwnd, nBar);
}

void GetScrollRange(HWND hwnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
    ScrollState s;
    if (find_window(hwnd) && valid_bar(nBar)) s = scroll_state(hwnd, nBar);
    if (nBar != SB_CTL) {
        Window* w = find_window(hwnd);
        if (!w || !(w->style & style_bit(nBar))) s.min = s.max = 0;
    }
    if (lpMinPos) *lpMinPos = s.min;
    if (lpMaxPos) *lpMaxPos = s.max;
}

void ShowScrollBar(HWND hwnd, int wBar, BOOL bShow) {
    if (!find_window(hwnd)) return;
    if (wBar == SB_CTL) {
        ShowWindow(hwnd, bShow ? SW_SHOW : SW_HIDE);
        return;
    }
    if (wBar == SB_HORZ || wBar == SB_BOTH) show_bar(hwnd, SB_HORZ, bShow != 0);
    if (wBar == SB_VERT || wBar == SB_BOTH) show_bar(hwnd, SB_VERT, bShow != 0);
}
