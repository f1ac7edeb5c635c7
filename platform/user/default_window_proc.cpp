// DefWindowProc: what a window does with a message its procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/user/controls/scrollbar/window_scroll_bars.h"
#include "platform/user/creation.h"
#include "platform/user/desktop_seam.h"
#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/frame_painter.h"
#include "platform/user/input_router.h"
#include "platform/user/menu_seam.h"
#include "platform/user/messaging.h"
#include "platform/user/move_size.h"
#include "platform/user/painting.h"
#include "platform/user/placement.h"
#include "platform/user/robot_query.h"
#include "platform/user/window_table.h"
#include "win/gdi.h"

namespace user {

namespace {

// Alt pressed and released with no other key between opens the menu bar.
bool& alt_alone() {
    // There is one flag for all windows. Alt-key messages set and clear it, and the release checks
    // it.
    static bool flag = false;
    return flag;
}

// The answer is 0 for an unknown window or one without a top-level ancestor.
HWND top_of(HWND hwnd) {
    Window* w = find_window(hwnd);
    Window* t = w ? top_level_of(*w) : nullptr;
    return t ? t->handle : 0;
}

// The frame (caption, borders, menu bar) is drawn again with the window's
// next paint: changes that come together (a child created, maximized and
// activated, its title given to the frame) are drawn once.
void redraw_frame_later(Window& w) {
    // Only the flag is set here; the frame is drawn on the window's next paint.
    w.frame_dirty = true;
}

LRESULT sys_command(HWND hwnd, Window& w, WPARAM wp, LPARAM lp) {
    // Each coordinate is a signed 16-bit half of lParam.
    POINT pt{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lp))),
             static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lp)))};
    // The low four bits are masked off because callers put a hit code or sizing edge there. The
    // full wp still reaches track_move_size.
    switch (wp & 0xFFF0) {
        case SC_CLOSE:
            send(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            show_window(w, SW_MINIMIZE, false);
            break;
        case SC_MAXIMIZE:
            show_window(w, SW_SHOWMAXIMIZED, false);
            break;
        case SC_RESTORE:
            show_window(w, SW_RESTORE, false);
            break;
        case SC_MOVE:
        case SC_SIZE:
            track_move_size(hwnd, wp, pt);
            break;
        case SC_KEYMENU:
            // LOWORD(lp) carries the character for a mnemonic (see WM_SYSCHAR below), or 0 from
            // Alt alone or F10.
            if (menu_seam().track_menu) menu_seam().track_menu(hwnd, SC_KEYMENU, LOWORD(lp), pt);
            break;
        case SC_MOUSEMENU:
            if (menu_seam().track_menu) menu_seam().track_menu(hwnd, SC_MOUSEMENU, 0, pt);
            break;
        default:
            break;
    }
    return 0;
}

// The cursor over a part of the frame: the sizing borders show the
// directions they size in.
LPCSTR sizing_cursor(LRESULT hit) {
    // Hits that are not sizing borders get the arrow.
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            return IDC_SIZEWE;
        case HTTOP:
        case HTBOTTOM:
            return IDC_SIZENS;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return IDC_SIZENWSE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return IDC_SIZENESW;
        default:
            return IDC_ARROW;
    }
}

LRESULT robot_answer(HWND hwnd, Window& w, WPARAM kind, RobotAnswer* a) {
    // A missing answer block or an unknown query kind answers FALSE and writes nothing.
    if (!a) return FALSE;
    switch (kind) {
        case RobotQuery::Text:
            a->text = w.text;
            return TRUE;
        case RobotQuery::Enabled:
            a->value = IsWindowEnabled(hwnd) ? 1 : 0;
            return TRUE;
        case RobotQuery::Visible:
            a->value = IsWindowVisible(hwnd) ? 1 : 0;
            return TRUE;
        case RobotQuery::Focused:
            a->value = focus_window() == hwnd ? 1 : 0;
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

}  // namespace user

using namespace user;

LRESULT DefWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* w = find_window(hwnd);
    // Messages for an unknown handle answer 0.
    if (!w) return 0;
    switch (uMsg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            // An integer-form name, such as an icon resource id, is not taken as text.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
            sync_title(*w);
            publish_top_level(hwnd);
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (r) *r = default_client_rect(*w, *r);
            return 0;
        }
        case WM_NCHITTEST:
            // Coordinates are signed, so 0xFFF6 becomes -10 for a point left of or above the
            // screen's origin.
            return hit_test(*w,
                            POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                                  static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
        case WM_NCPAINT:
            paint_frame(*w);
            return 0;
        case WM_NCACTIVATE:
            // The caption state is always recorded. A redraw is queued only for a visible
            // top-level window or a child with a caption.
            w->caption_active = wParam != 0;
            if (w->visible() && (!w->child() || has_caption(w->style))) redraw_frame_later(*w);
            return TRUE;
        case WM_ACTIVATE:
            // Focus is set on activation only when lParam's high word is 0, which the Win16 form
            // of this message uses for the minimized flag.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(static_cast<DWORD>(lParam)) == 0)
                set_focus(hwnd);
            return 0;
        case WM_SETTEXT: {
            auto* s = reinterpret_cast<const char*>(lParam);
            // A null string sets empty text.
            w->text = s ? s : "";
            sync_title(*w);
            publish_top_level(hwnd);
            if (has_caption(w->style) && w->visible()) redraw_frame_later(*w);
            return TRUE;
        }
        case WM_GETTEXT: {
            auto* buf = reinterpret_cast<char*>(lParam);
            if (!buf || wParam == 0) return 0;
            // At most wParam-1 characters are copied, plus a terminator. With "Hello" and a 4-byte
            // buffer, "Hel" is written and 3 returned; a zero-size buffer writes nothing and
            // returns 0.
            std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1u);
            std::memcpy(buf, w->text.data(), n);
            buf[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_CLOSE:
            destroy_window(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return erase_background(*w, static_cast<HDC>(wParam)) ? 1 : 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The empty begin and end pair marks the area valid so WM_PAINT stops coming.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SYSCOMMAND:
            return sys_command(hwnd, *w, wParam, lParam);
        case WM_SYSKEYDOWN:
            if (wParam == VK_MENU) {
                // Bit 30 is set for a repeat, so only the first press of Alt sets the flag and a
                // held Alt clears it.
                alt_alone() = !(lParam & (1 << 30));
                return 0;
            }
            alt_alone() = false;
            // Bit 29 tells that Alt is held, making this Alt+F4, which closes the top-level
            // window.
            if (wParam == VK_F4 && (lParam & (1 << 29))) {
                HWND top = top_of(hwnd);
                if (top) send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSKEYUP:
        case WM_KEYUP:
            // Releasing Alt with no key between it and its press, or releasing F10, opens the menu
            // bar with no character.
            if ((wParam == VK_MENU && alt_alone() && last_key_down() == VK_MENU) ||
                (wParam == VK_F10 && uMsg == WM_SYSKEYUP)) {
                alt_alone() = false;
                HWND top = top_of(hwnd);
                if (top) send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        case WM_SYSCHAR: {
            alt_alone() = false;
            HWND top = top_of(hwnd);
            // Alt with a character opens the menu with that character in lParam.
            if (top && (lParam & (1 << 29))) send(top, WM_SYSCOMMAND, SC_KEYMENU, wParam);
            return 0;
        }
        case WM_MOUSEACTIVATE:
            if (w->child()) {
                // The parent is asked first, and any non-zero answer from it is used.
                LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_MOUSEWHEEL:
            // A window that does not scroll by the wheel leaves it to its parent.
            return w->child() ? SendMessage(w->parent, WM_MOUSEWHEEL, wParam, lParam) : 0;
        case WM_SETCURSOR: {
            // A parent that claims the cursor wins. HTERROR beeps on a button press, the client
            // area uses the class cursor, and frame parts set a sizing cursor but still answer
            // FALSE.
            if (w->child() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            LRESULT hit = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
            UINT mouse = HIWORD(static_cast<DWORD>(lParam));
            if (hit == HTERROR) {
                if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
                    MessageBeep(0);
                return FALSE;
            }
            if (hit == HTCLIENT) {
                HCURSOR c = w->cls ? w->cls->info().hCursor : 0;
                if (c) SetCursor(c);
                return c ? TRUE : FALSE;
            }
            SetCursor(LoadCursor(0, sizing_cursor(hit)));
            return FALSE;
        }
        case WM_NCLBUTTONDOWN:
            switch (static_cast<LRESULT>(wParam)) {
                case HTSYSMENU:
                case HTMENU:
                    return sys_command(hwnd, *w, SC_MOUSEMENU, lParam);
                case HTREDUCE:
                    return sys_command(hwnd, *w, SC_MINIMIZE, lParam);
                case HTZOOM:
                    return sys_command(hwnd, *w, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
                case HTCAPTION:
                    // The low bits tell the move comes from a press (the hit).
                    return send(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
                case HTLEFT:
                case HTRIGHT:
                case HTTOP:
                case HTTOPLEFT:
                case HTTOPRIGHT:
                case HTBOTTOM:
                case HTBOTTOMLEFT:
                case HTBOTTOMRIGHT:
                    // The sizing edge is packed into the low bits: with the standard values,
                    // HTLEFT becomes 1 and HTBOTTOMRIGHT becomes 8.
                    return send(hwnd, WM_SYSCOMMAND,
                                SC_SIZE | static_cast<WPARAM>(wParam - HTLEFT + 1), lParam);
                case HTVSCROLL:
                case HTHSCROLL:
                    press_window_scroll_bar(
                        hwnd, static_cast<LRESULT>(wParam),
                        POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                              static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
                    return 0;
                default:
                    return 0;
            }
        case WM_NCLBUTTONDBLCLK:
            // A double click on a scroll bar acts as another press.
            if (static_cast<LRESULT>(wParam) == HTVSCROLL ||
                static_cast<LRESULT>(wParam) == HTHSCROLL)
                return send(hwnd, WM_NCLBUTTONDOWN, wParam, lParam);
            if (static_cast<LRESULT>(wParam) == HTSYSMENU)
                return send(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            if (static_cast<LRESULT>(wParam) == HTCAPTION) {
                // A caption double click restores a minimized window. Otherwise it toggles
                // maximize only when the window has a maximize box.
                if (w->minimized) return send(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
                if (w->style & WS_MAXIMIZEBOX)
                    return send(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE,
                                lParam);
            }
            return 0;
        case WM_CTLCOLOR: {
            HDC hdc = static_cast<HDC>(wParam);
            WORD kind = HIWORD(static_cast<DWORD>(lParam));
            // Scroll bars get black on white with the scroll-bar brush; every other kind gets the
            // window colours.
            if (kind == CTLCOLOR_SCROLLBAR) {
                SetBkColor(hdc, RGB(255, 255, 255));
                SetTextColor(hdc, RGB(0, 0, 0));
                return sys_color_brush(COLOR_SCROLLBAR);
            }
            SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            return sys_color_brush(COLOR_WINDOW);
        }
        case WM_SHOWWINDOW:
            // An owned window is hidden when its owner closes, and reshown when the owner opens
            // only if it was hidden that way.
            if (lParam == SW_PARENTCLOSING && !wParam && w->visible()) show_for_owner(*w, false);
            if (lParam == SW_PARENTOPENING && wParam && w->hidden_by_owner)
                show_for_owner(*w, true);
            return 0;
        case WM_SETREDRAW:
            w->redraw_off = wParam == 0;
            return 0;
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN:
            // Ending the session and opening an icon are agreed to.
            return TRUE;
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            // -1 asks the list box to take its default action.
            return -1;
        case kRobotQuery:
            return robot_answer(hwnd, *w, wParam, reinterpret_cast<RobotAnswer*>(lParam));
        default:
            return 0;
    }
}
