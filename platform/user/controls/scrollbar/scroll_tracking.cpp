#include "platform/user/controls/scrollbar/scroll_tracking.h"

#include "platform/user/controls/scrollbar/scroll_geometry.h"

namespace user {

void send_scroll(const ScrollTarget& t, int code, int pos) {
    SendMessage(t.notify, t.vertical ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELPARAM(static_cast<WORD>(pos), t.control));
}

void track_scroll_press(const ScrollTarget& t, POINT pt) {
    ScrollState s = scroll_state(t.state_owner, t.bar);
    ScrollGeometry g = ScrollGeometry::of(t.screen_rect, t.vertical, s);
    int part = g.hit(pt.x, pt.y);
    if (part < 0) return;
    if (part != SB_THUMBTRACK) {
        send_scroll(t, part, s.pos);
        send_scroll(t, SB_ENDSCROLL, s.pos);
        return;
    }
    HWND capture = t.control ? t.control : t.state_owner;
    SetCapture(capture);
    int pos = s.pos;
    for (;;) {
        MSG m;
        if (!PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (GetCapture() != capture) break;
            WaitMessage();
            continue;
        }
        int delta = t.vertical ? m.pt.y - pt.y : m.pt.x - pt.x;
        if (m.message == WM_MOUSEMOVE) {
            int now = g.position_for(s, delta);
            if (now != pos) {
                pos = now;
                send_scroll(t, SB_THUMBTRACK, pos);
            }
        } else if (m.message == WM_LBUTTONUP) {
            pos = g.position_for(s, delta);
            break;
        }
    }
    if (GetCapture() == capture) ReleaseCapture();
    send_scroll(t, SB_THUMBPOSITION, pos);
    send_scroll(t, SB_ENDSCROLL, pos);
}

}  // namespace user
