// DefFrameProc, DefMDIChildProc and TranslateMDISysAccel: what a frame with
// an MDI client and its document windows get by default.
#include "platform/user/instance_table.h"
#include "platform/user/mdi/mdi_client.h"
#include "platform/user/placement.h"
#include "platform/user/window_table.h"

using namespace user;
using namespace user::mdi;

LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Keeps the client's state alive while the messages sent below may destroy the client.
    InstanceHold hold(hwndMDIClient);
    ClientState* s = client_state(hwndMDIClient);
    // A frame whose hwndMDIClient has no client state behaves as a plain window.
    if (!s) return DefWindowProc(hwnd, uMsg, wParam, lParam);
    switch (uMsg) {
        case WM_COMMAND: {
            // A child chosen in the window menu is activated (and opened from an icon).
            if (wParam >= s->first_id && wParam < s->first_id + s->children.size()) {
                // Example: with first_id 100 and three children, ids run 100 to 102, and wParam
                // 101 picks children[1]; destroy_child renumbers ids so this mapping holds.
                const HWND child = s->children[wParam - s->first_id];
                SendMessage(hwndMDIClient, WM_MDIACTIVATE, child, 0);
                if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
                return 0;
            }
            // The system commands of a maximized child come through the frame's menu.
            if (wParam >= 0xF000 && s->active && s->maximized)
                return SendMessage(s->active, WM_SYSCOMMAND, wParam, lParam);
            return DefWindowProc(hwnd, uMsg, wParam, lParam);
        }
        case WM_SYSCOMMAND:
            // Alt+minus: the active child's system menu.
            if ((wParam & 0xFFF0) == SC_KEYMENU && LOWORD(static_cast<DWORD>(lParam)) == '-' &&
                open_child_system_menu(*s))
                return 0;
            return DefWindowProc(hwnd, uMsg, wParam, lParam);
        case WM_SIZE:
            // The client fills the frame's client area: the low word of lParam is the width, the
            // high word the height.
            MoveWindow(hwndMDIClient, 0, 0, LOWORD(static_cast<DWORD>(lParam)),
                       HIWORD(static_cast<DWORD>(lParam)), TRUE);
            return 0;
        case WM_SETFOCUS:
            // The client passes the focus on to its active child (client_proc's WM_SETFOCUS).
            if (IsWindowVisible(hwndMDIClient)) SetFocus(hwndMDIClient);
            return 0;
        case WM_SETTEXT:
            // Only the frame's own title is stored (null becomes empty); update_frame_title adds a
            // maximized child's name and sets the text through DefWindowProc, so this case is not
            // entered again.
            s->frame_title = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            update_frame_title(*s);
            return TRUE;
        default:
            return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

LRESULT DefMDIChildProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // A document window's parent is its MDI client.
    const HWND client = GetParent(hwnd);
    InstanceHold hold(client);
    ClientState* s = client_state(client);
    if (!s) return DefWindowProc(hwnd, uMsg, wParam, lParam);
    switch (uMsg) {
        case WM_SETFOCUS:
            // Focus arriving in an inactive child activates it; activate ignores calls made while
            // an activation is under way.
            if (s->active != hwnd) activate(*s, hwnd);
            return DefWindowProc(hwnd, uMsg, wParam, lParam);
        case WM_CHILDACTIVATE:
            activate(*s, hwnd);
            return 0;
        case WM_MOUSEACTIVATE: {
            // The parents answer first; a click that activates makes this
            // the active child.
            LRESULT how = DefWindowProc(hwnd, uMsg, wParam, lParam);
            // When the parents refuse activation, the active child stays as it was.
            if (how == MA_NOACTIVATE || how == MA_NOACTIVATEANDEAT) return how;
            // The parents' handling may have destroyed the client; a disabled child is not
            // activated.
            if (!s->gone() && s->active != hwnd && IsWindowEnabled(hwnd)) activate(*s, hwnd);
            return how;
        }
        case WM_CLOSE:
            // Closing goes through the client, so destroy_child picks the next active child,
            // renumbers ids and updates the menu.
            SendMessage(client, WM_MDIDESTROY, hwnd, 0);
            return 0;
        case WM_DESTROY:
            // Destroyed without WM_MDIDESTROY (with its frame): its bar items go first.
            take_frame_bar_items(*s, hwnd);
            return DefWindowProc(hwnd, uMsg, wParam, lParam);
        case WM_GETMINMAXINFO: {
            // Maximized, the caption and borders lie outside the client.
            LRESULT r = DefWindowProc(hwnd, uMsg, wParam, lParam);
            auto* mm = reinterpret_cast<MINMAXINFO*>(lParam);
            Window* w = find_window(hwnd);
            // Example: a child 208x228 whose client starts 4 right and 24 down has extra 8 and 28;
            // in a 600x400 client it maximizes at (-4,-24), 608x428, so its client area covers the
            // MDI client exactly.
            if (mm && w && w->nc_created) {
                RECT area;
                GetClientRect(client, &area);
                const int left = w->client.left - w->rect.left;
                const int top = w->client.top - w->rect.top;
                const int extra_x = w->width() - w->client_width();
                const int extra_y = w->height() - w->client_height();
                mm->ptMaxPosition = {-left, -top};
                mm->ptMaxSize = {area.right + extra_x, area.bottom + extra_y};
            }
            return r;
        }
        case WM_SIZE: {
            LRESULT r = DefWindowProc(hwnd, uMsg, wParam, lParam);
            if (!s->gone()) {
                // Activation comes first, and the child is marked maximized only if it really
                // became active. The children are copied before the loop because ShowWindow may
                // change the list. While activating, activate sets maximized itself afterwards, so
                // the sizes it causes do not change it.
                if (wParam == SIZEFULLSCREEN && IsZoomed(hwnd)) {
                    if (s->active != hwnd) activate(*s, hwnd);
                    if (!s->gone() && s->active == hwnd) s->maximized = true;
                    // Any other maximized child goes back to its normal size.
                    if (!s->gone())
                        for (HWND h : std::vector<HWND>(s->children))
                            if (h != hwnd && IsZoomed(h)) ShowWindow(h, SW_SHOWNOACTIVATE);
                } else if (s->active == hwnd && !s->activating) {
                    // The window's own state decides: a WM_SIZE sent by hand says nothing.
                    s->maximized = IsZoomed(hwnd) != 0;
                }
                if (!s->gone()) update_frame_title(*s);
                // update_icon_title gives the child a title if it is now an icon, or takes the
                // title away if it opened.
                if (!s->gone()) update_icon_title(*s, hwnd);
            }
            return r;
        }
        case WM_MOVE: {
            LRESULT r = DefWindowProc(hwnd, uMsg, wParam, lParam);
            // Only an icon's title has to follow its moves.
            if (!s->gone() && IsIconic(hwnd)) update_icon_title(*s, hwnd);
            return r;
        }
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(hwnd, uMsg, wParam, lParam);
            if (!s->gone()) {
                // The new text shows in the window-menu list, in the frame title if the child is
                // maximized, and under its icon.
                update_window_menu(*s);
                update_frame_title(*s);
                if (IsIconic(hwnd)) update_icon_title(*s, hwnd);
            }
            return r;
        }
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_NEXTWINDOW:
                    // In WM_MDINEXT, lParam 0 asks for the next child and 1 for the previous one.
                    SendMessage(client, WM_MDINEXT, hwnd, 0);
                    return 0;
                case SC_PREVWINDOW:
                    SendMessage(client, WM_MDINEXT, hwnd, 1);
                    return 0;
                default:
                    return DefWindowProc(hwnd, uMsg, wParam, lParam);
            }
        default:
            return DefWindowProc(hwnd, uMsg, wParam, lParam);
    }
}

BOOL TranslateMDISysAccel(HWND hwndClient, LPMSG lpmsg) {
    InstanceHold hold(hwndClient);
    ClientState* s = client_state(hwndClient);
    if (!s || !lpmsg || !s->active) return FALSE;
    // Alt+minus opens the active child's system menu.
    if (lpmsg->message == WM_SYSCHAR && lpmsg->wParam == '-' && (lpmsg->lParam & (1L << 29)))
        return open_child_system_menu(*s) ? TRUE : FALSE;
    // Bit 29 of lParam (Alt held) was checked above for the WM_SYSCHAR case; from here on only
    // key-down messages count.
    if (lpmsg->message != WM_KEYDOWN && lpmsg->message != WM_SYSKEYDOWN) return FALSE;
    // Ctrl must be down and Alt up: Ctrl+F4 closes, Ctrl+F6 goes to the next child and
    // Ctrl+Shift+F6 to the previous one.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
    if (!IsWindowEnabled(s->active)) return FALSE;
    WPARAM command = 0;
    if (lpmsg->wParam == VK_F4)
        command = SC_CLOSE;
    else if (lpmsg->wParam == VK_F6)
        command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else
        return FALSE;
    // DefMDIChildProc turns SC_NEXTWINDOW and SC_PREVWINDOW into WM_MDINEXT at the client.
    SendMessage(s->active, WM_SYSCOMMAND, command, 0);
    return TRUE;
}
