// The "scrollbar" class: a bar of its own (SBS_VERT or SBS_HORZ) that tells
// its parent of presses and keys with WM_VSCROLL / WM_HSCROLL, the control in
// lParam's high word. Its range and position are the SB_CTL bar.
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/scrollbar/scroll_geometry.h"
#include "platform/user/controls/scrollbar/scroll_tracking.h"
#include "platform/user/system_classes.h"
#include "win/gdi.h"

namespace user {

namespace {

// True for an SBS_VERT control.
bool vertical(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0;
}

// What a press or key on the control tells and where the bar is on the screen.
ScrollTarget target_of(HWND hwnd) {
    ScrollTarget t;
    t.notify = GetParent(hwnd);
    t.control = hwnd;
    t.state_owner = hwnd;
    t.bar = SB_CTL;
    t.vertical = vertical(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    OffsetRect(&r, o.x, o.y);
    t.screen_rect = r;
    return t;
}

// The class procedure.
LRESULT CALLBACK scroll_bar_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCCREATE:
            if (!make_instance<ScrollBarControl>(hwnd)) return FALSE;
            return DefWindowProc(hwnd, msg, wp, lp);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            control_colors(hwnd, hdc, CTLCOLOR_SCROLLBAR);
            ScrollGeometry::of(r, vertical(hwnd), scroll_state(hwnd, SB_CTL)).draw(hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
            POINT pt{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lp))),
                     static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lp)))};
            ClientToScreen(hwnd, &pt);
            track_scroll_press(target_of(hwnd), pt);
            return 0;
        }
        case WM_KEYDOWN: {
            ScrollTarget t = target_of(hwnd);
            ScrollState s = scroll_state(hwnd, SB_CTL);
            int code = -1;
            bool v = t.vertical;
            if (wp == (v ? VK_UP : VK_LEFT)) code = SB_LINEUP;
            if (wp == (v ? VK_DOWN : VK_RIGHT)) code = SB_LINEDOWN;
            if (wp == VK_PRIOR) code = SB_PAGEUP;
            if (wp == VK_NEXT) code = SB_PAGEDOWN;
            if (wp == VK_HOME) code = SB_TOP;
            if (wp == VK_END) code = SB_BOTTOM;
            if (code < 0) return 0;
            send_scroll(t, code, s.pos);
            send_scroll(t, SB_ENDSCROLL, s.pos);
            return 0;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wp, lp);
    }
}

}  // namespace

void register_scrollbar_class() {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = scroll_bar_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "scrollbar";
    register_system_class(wc);
}

}  // namespace user
