/*
 * Runs the modal loop that moves or resizes a window by hand. track_move_size captures the mouse
 * and reads messages itself: pointer moves or arrow keys change a tracked point. Each change goes
 * through dragged_rect, which turns the offset from the starting point into a new rectangle
 * clamped to the window's minimum and maximum track sizes, and SetWindowPos then applies it. Other
 * input is swallowed while the loop runs and non-input messages are dispatched. A button release,
 * Enter, Esc or a loss of capture ends the loop.
 */
#include "platform/user/move_size.h"

#include <algorithm>

#include "platform/backend/screen.h"
#include "platform/user/focus.h"
#include "platform/user/placement.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// How far one arrow key moves a window or an edge.
constexpr int kKeyStep = 8;

struct Edges {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

// Maps a hit-test code to the edges it drags; any other code, HTCAPTION included, drags none.
Edges edges_of(LRESULT hit) {
    switch (hit) {
        case HTLEFT:
            return {.left = true};
        case HTRIGHT:
            return {.right = true};
        case HTTOP:
            return {.top = true};
        case HTBOTTOM:
            return {.bottom = true};
        case HTTOPLEFT:
            return {.left = true, .top = true};
        case HTTOPRIGHT:
            return {.top = true, .right = true};
        case HTBOTTOMLEFT:
            return {.left = true, .bottom = true};
        case HTBOTTOMRIGHT:
            return {.right = true, .bottom = true};
        default:
            return {};
    }
}

// Moves one edge by `d` keeping the length between `lo` and `hi`, the
// opposite edge fixed.
void move_edge(int& moving, int fixed, int d, bool leading, int lo, int hi) {
    // The length is measured from the fixed edge and clamped, and the moving edge is placed back
    // from it. For example, with left 100, right 300, d 250 and lo 50: v is 350, the length -50
    // clamps to 50, and left becomes 250. std::max keeps the clamp valid when hi is below lo.
    int v = moving + d;
    int len = leading ? fixed - v : v - fixed;
    len = std::clamp(len, lo, std::max(lo, hi));
    moving = leading ? fixed - len : fixed + len;
}

// The pointer on the screen: asked of the screen (a window that moves under
// the pointer makes the points of queued input stale), else the message's.
POINT pointer(const MSG& m) {
    int x = 0, y = 0;
    if (backend::screen().pointer_position(&x, &y)) return POINT{x, y};
    return m.pt;
}

// The hit a key chooses when a keyboard sizing has no edge yet.
LRESULT edge_for_key(WPARAM vk) {
    switch (vk) {
        case VK_LEFT:
            return HTLEFT;
        case VK_RIGHT:
            return HTRIGHT;
        case VK_UP:
            return HTTOP;
        case VK_DOWN:
            return HTBOTTOM;
        default:
            return HTNOWHERE;
    }
}

}  // namespace

RECT dragged_rect(const RECT& start, LRESULT hit, POINT delta, POINT min_size, POINT max_size) {
    RECT r = start;
    if (hit == HTCAPTION) {
        r.left += delta.x;
        r.right += delta.x;
        r.top += delta.y;
        r.bottom += delta.y;
        return r;
    }
    Edges e = edges_of(hit);
    if (e.left) move_edge(r.left, r.right, delta.x, true, min_size.x, max_size.x);
    if (e.right) move_edge(r.right, r.left, delta.x, false, min_size.x, max_size.x);
    if (e.top) move_edge(r.top, r.bottom, delta.y, true, min_size.y, max_size.y);
    if (e.bottom) move_edge(r.bottom, r.top, delta.y, false, min_size.y, max_size.y);
    return r;
}

LRESULT size_hit_of(WPARAM command) {
    // In the low four bits, 1 gives HTLEFT and 8 gives HTLEFT + 7; 0 and 9 to 15 give HTNOWHERE.
    WPARAM code = command & 0x000F;
    if (code < 1 || code > 8) return HTNOWHERE;
    return HTLEFT + static_cast<LRESULT>(code) - 1;
}

void track_move_size(HWND hwnd, WPARAM command, POINT screen) {
    Window* w = find_window(hwnd);
    // Maximized windows are never moved or sized; sizing also needs a sizing frame and a window
    // that is not minimized.
    if (!w || w->maximized) return;
    bool sizing = (command & 0xFFF0) == SC_SIZE;
    if (sizing && (w->minimized || !(w->style & WS_THICKFRAME))) return;
    LRESULT hit = sizing ? size_hit_of(command) : HTCAPTION;
    // Nonzero low bits mark a command started by a mouse press; with them zero, only keys move the
    // window.
    bool by_mouse = (command & 0x000F) != 0;
    MINMAXINFO mm = min_max_info(*w);
    // The window is looked up again after min_max_info instead of keeping the earlier pointer.
    w = find_window(hwnd);
    if (!w) return;
    const RECT start = w->rect;
    POINT origin = screen;
    POINT at = origin;  // the pointer, or where the keys have taken it
    auto follow = [&] {
        RECT r = dragged_rect(start, hit, POINT{at.x - origin.x, at.y - origin.y},
                              mm.ptMinTrackSize, mm.ptMaxTrackSize);
        Window* now = find_window(hwnd);
        // Nothing happens when the rectangle is unchanged or the window has gone. Otherwise the
        // parent and then the window are repainted at once, so the drag shows while this loop
        // holds the queue.
        if (!now || (r.left == now->rect.left && r.top == now->rect.top &&
                     r.right == now->rect.right && r.bottom == now->rect.bottom))
            return;
        SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (Window* parent = find_window(GetParent(hwnd))) UpdateWindow(parent->handle);
        UpdateWindow(hwnd);
    };
    SetCapture(hwnd);
    bool done = false;
    while (!done && IsWindow(hwnd)) {
        MSG m;
        // WM_QUIT is posted again so the program's own loop still ends.
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        switch (m.message) {
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE:
                if (by_mouse) {
                    at = pointer(m);
                    follow();
                }
                break;
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                if (by_mouse) {
                    at = pointer(m);  // where it was let go
                    follow();
                    done = true;
                }
                break;
            case WM_LBUTTONDOWN:
            case WM_NCLBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_NCRBUTTONDOWN:
                // In a keyboard loop, any button press ends it with the window where it is.
                if (!by_mouse) done = true;
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                if (m.wParam == VK_ESCAPE) {
                    // Esc returns the point to its start, so follow puts back the starting
                    // rectangle.
                    at = origin;
                    follow();
                    done = true;
                } else if (m.wParam == VK_RETURN) {
                    done = true;
                } else if (edge_for_key(m.wParam) != HTNOWHERE) {
                    // In keyboard sizing the first arrow only picks the edge; for example, Right
                    // selects HTRIGHT, and each later Right widens the window by 8 pixels.
                    if (sizing && hit == HTNOWHERE) {
                        hit = edge_for_key(m.wParam);
                        break;
                    }
                    if (m.wParam == VK_LEFT) at.x -= kKeyStep;
                    if (m.wParam == VK_RIGHT) at.x += kKeyStep;
                    if (m.wParam == VK_UP) at.y -= kKeyStep;
                    if (m.wParam == VK_DOWN) at.y += kKeyStep;
                    follow();
                }
                break;
            default:
                if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
                    (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                    (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK))
                    break;  // the loop has the input to itself
                DispatchMessage(&m);
                // A dispatched message that takes the capture away ends the loop.
                if (capture_window() != hwnd) done = true;
                break;
        }
    }
    // Capture is released only if this window still holds it.
    if (capture_window() == hwnd) ReleaseCapture();
}

}  // namespace user
