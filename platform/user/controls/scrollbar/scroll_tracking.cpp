#include "platform/user/controls/scrollbar/scroll_tracking.h"

#include "platform/user/controls/scrollbar/scroll_geometry.h"
#include "platform/user/mouse_hold.h"

namespace user {

namespace {

// An arrow or page area held down scrolls again after this long, then at
// every tick of this period while the pointer stays on it.
constexpr DWORD kFirstRepeatMs = 350;
constexpr UINT kRepeatMs = 60;

}  // namespace

void send_scroll(const ScrollTarget& t, int code, int pos) {
    SendMessage(t.notify, t.vertical ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELPARAM(static_cast<WORD>(pos), t.control));
}

void track_scroll_press(const ScrollTarget& t, POINT pt) {
    ScrollState s = scroll_state(t.state_owner, t.bar);
    ScrollGeometry g = ScrollGeometry::of(t.screen_rect, t.vertical, s);
    const int part = g.hit(pt.x, pt.y);
    if (part < 0) return;
    const HWND capture = t.control ? t.control : t.state_owner;
    SetCapture(capture);
    if (part != SB_THUMBTRACK) {
        // An arrow or a page area: one step now, more while it is held.
        send_scroll(t, part, s.pos);
        const DWORD pressed = GetTickCount();
        const UINT timer = SetTimer(0, 0, kRepeatMs, nullptr);
        POINT at = pt;
        hold_mouse(capture, timer, [&](const MSG& m) {
            if (m.message == WM_LBUTTONUP) return false;
            if (m.message == WM_MOUSEMOVE) at = m.pt;
            if (m.message != WM_TIMER || GetTickCount() - pressed < kFirstRepeatMs) return true;
            // A page area stops repeating once the thumb has come under the pointer.
            const ScrollState now = scroll_state(t.state_owner, t.bar);
            if (ScrollGeometry::of(t.screen_rect, t.vertical, now).hit(at.x, at.y) == part)
                send_scroll(t, part, now.pos);
            return true;
        });
        KillTimer(0, timer);
        if (GetCapture() == capture) ReleaseCapture();
        send_scroll(t, SB_ENDSCROLL, scroll_state(t.state_owner, t.bar).pos);
        return;
    }
    // The thumb follows the mouse along the bar until the button comes up.
    int pos = s.pos;
    hold_mouse(capture, 0, [&](const MSG& m) {
        const int delta = t.vertical ? m.pt.y - pt.y : m.pt.x - pt.x;
        if (m.message == WM_MOUSEMOVE) {
            const int now = g.position_for(s, delta);
            if (now != pos) {
                pos = now;
                send_scroll(t, SB_THUMBTRACK, pos);
            }
        } else if (m.message == WM_LBUTTONUP) {
            pos = g.position_for(s, delta);
            return false;
        }
        return true;
    });
    if (GetCapture() == capture) ReleaseCapture();
    send_scroll(t, SB_THUMBPOSITION, pos);
    send_scroll(t, SB_ENDSCROLL, pos);
}

}  // namespace user
