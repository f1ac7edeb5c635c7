/*
 * Provides the window that shows one menu during tracking. open_popup_window creates a WS_POPUP
 * that does not activate, passes the menu handle as creation data, sizes it from layout_popup and
 * keeps it on screen. The menu and the highlighted index live in the window's PopupState instance.
 * The tracker moves the selection with set_popup_selection and hit-tests with popup_contains,
 * popup_item_at and popup_item_rect. Layout is worked out again from the menu on every paint and
 * hit test, never cached.
 */
#include "platform/user/menus/popup_window.h"

#include <algorithm>

#include "platform/user/instance_table.h"
#include "platform/user/menus/menu_painter.h"
#include "platform/user/menus/menu_table.h"
#include "platform/user/robot_query.h"
#include "platform/user/system_classes.h"
#include "win/gdi.h"

namespace user {

namespace {

constexpr char kClassName[] = "MenuPopup";

// The popup window's instance: the menu it shows (given as its creation
// parameter) and the highlighted item.
struct PopupState : WindowInstance {
    HMENU menu = 0;
    // -1 means no item is highlighted.
    int selection = -1;
};

// Measures with the popup's own DC, so sizes match what paint draws.
PopupLayout layout_of(HWND popup, const Menu& menu) {
    HDC hdc = GetDC(popup);
    PopupLayout l = layout_popup(hdc, menu);
    ReleaseDC(popup, hdc);
    return l;
}

// Fills the client area with the menu colour, then draws each item stretched to the client width.
// WM_ERASEBKGND answers 1, so this fill is the only background drawn.
void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    Menu* m = find_menu(popup_menu_of(hwnd));
    if (m && hdc) {
        PopupLayout l = layout_popup(hdc, *m);
        int sel = popup_selection(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_MENU));
        FillRect(hdc, &client, back);
        DeleteObject(back);
        for (std::size_t i = 0; i < m->items.size() && i < l.items.size(); ++i) {
            RECT r = l.items[i];
            r.right = client.right;
            draw_item(hdc, m->items[i], r, static_cast<int>(i) == sel, false);
        }
    }
    EndPaint(hwnd, &ps);
}

// Only the Items query is answered here: item text (empty for separators), the grayed, disabled
// and checked bits, and the selection. Other kinds go to DefWindowProc.
LRESULT answer_robot(HWND hwnd, WPARAM kind, RobotAnswer* a) {
    Menu* m = find_menu(popup_menu_of(hwnd));
    if (!a || !m || kind != RobotQuery::Items)
        return DefWindowProc(hwnd, kRobotQuery, kind, reinterpret_cast<LPARAM>(a));
    a->items.clear();
    a->states.clear();
    for (const MenuItem& it : m->items) {
        a->items.push_back(it.is_separator() ? std::string() : readable_text(it.text));
        a->states.push_back(static_cast<long>(it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED)));
    }
    a->value = popup_selection(hwnd);
    return TRUE;
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCCREATE: {
            auto* st = make_instance<PopupState>(hwnd);
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
            // lpCreateParams must point at the HMENU. Without it, answering FALSE makes creation
            // fail.
            if (!st || !cs || !cs->lpCreateParams) return FALSE;
            st->menu = *static_cast<const HMENU*>(cs->lpCreateParams);
            return DefWindowProc(hwnd, msg, wp, lp);
        }
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            // A click never activates the popup, so the owner stays the active window.
            return MA_NOACTIVATE;
        case kRobotQuery:
            return answer_robot(hwnd, wp, reinterpret_cast<RobotAnswer*>(lp));
        default:
            return DefWindowProc(hwnd, msg, wp, lp);
    }
}

void ensure_class() {
    static bool done = false;
    // A failed registration leaves done false, so the next call tries again.
    if (done) return;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = popup_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kClassName;
    done = register_system_class(wc) != 0;
}

}  // namespace

HWND open_popup_window(HWND owner, HMENU menu, POINT at) {
    Menu* m = find_menu(menu);
    if (!m) return 0;
    ensure_class();
    // Created 1x1 at the point, then resized once its DC can measure the layout.
    HWND h = CreateWindowEx(0, kClassName, "", WS_POPUP | WS_BORDER, at.x, at.y, 1, 1, owner, 0, 0,
                            &menu);
    if (!h) return 0;
    PopupLayout l = layout_of(h, *m);
    int border = 2 * GetSystemMetrics(SM_CXBORDER);
    int w = l.width + border;
    int ht = std::max(l.height, 1) + border;
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int sh = GetSystemMetrics(SM_CYSCREEN);
    // x is clamped so the right edge stays on screen: width 200 at x 900 on a 1024-wide screen
    // gives 824. y moves up only when the popup would run off the bottom.
    int x = std::max(0, std::min<int>(at.x, sw - w));
    int y = at.y + ht > sh ? std::max(0, sh - ht) : at.y;
    SetWindowPos(h, 0, x, y, w, ht, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(h, SW_SHOWNA);
    UpdateWindow(h);
    return h;
}

HMENU popup_menu_of(HWND popup) {
    const PopupState* st = instance_of<PopupState>(popup);
    return st ? st->menu : 0;
}

int popup_selection(HWND popup) {
    const PopupState* st = instance_of<PopupState>(popup);
    return st ? st->selection : -1;
}

void set_popup_selection(HWND popup, int index) {
    PopupState* st = instance_of<PopupState>(popup);
    if (!st || st->selection == index) return;
    st->selection = index;
    InvalidateRect(popup, nullptr, FALSE);
    // Repaints at once, so the highlight follows input inside the tracker's own loop.
    UpdateWindow(popup);
}

// Returns -1 outside the client area, for a y between items, or below the last item.
int popup_item_at(HWND popup, POINT screen) {
    Menu* m = find_menu(popup_menu_of(popup));
    if (!m) return -1;
    POINT p = screen;
    ScreenToClient(popup, &p);
    RECT client;
    GetClientRect(popup, &client);
    if (!PtInRect(&client, p)) return -1;
    PopupLayout l = layout_of(popup, *m);
    for (std::size_t i = 0; i < l.items.size(); ++i)
        if (p.y >= l.items[i].top && p.y < l.items[i].bottom) return static_cast<int>(i);
    return -1;
}

// Answers an empty rectangle for a missing menu or an index out of range.
RECT popup_item_rect(HWND popup, int index) {
    Menu* m = find_menu(popup_menu_of(popup));
    RECT r{0, 0, 0, 0};
    if (!m) return r;
    PopupLayout l = layout_of(popup, *m);
    if (index < 0 || static_cast<std::size_t>(index) >= l.items.size()) return r;
    r = l.items[static_cast<std::size_t>(index)];
    POINT a{r.left, r.top};
    POINT b{r.right, r.bottom};
    ClientToScreen(popup, &a);
    ClientToScreen(popup, &b);
    return {a.x, a.y, b.x, b.y};
}

// Uses the window rectangle, so the border counts as inside the popup.
bool popup_contains(HWND popup, POINT screen) {
    RECT r;
    GetWindowRect(popup, &r);
    return PtInRect(&r, screen) != FALSE;
}

}  // namespace user
