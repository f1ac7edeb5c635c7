/*
 * Places, shows, hides and stacks windows. Moving and sizing go through apply_rect, which sends
 * WM_NCCALCSIZE, WM_SIZE and WM_MOVE, invalidates what changed and exposes the old area in the
 * parent; minimize, maximize and restore remember the normal rectangle and the prior state, and
 * show_window combines them with WM_SHOWWINDOW and activation. Stacking order is the order of each
 * parent's children list, or of the table's top-level list, front first; raise_window and
 * SetWindowPos reorder those vectors in place and keep owned windows above their owner. For
 * top-level windows each change is mirrored to the screen backend through sync_screen. Because
 * messages run application code that can destroy the window, the handle is looked up again after
 * most sends.
 */
#include "platform/user/placement.h"

#include <algorithm>

#include "platform/backend/screen.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/object_table.h"
#include "platform/kernel/strings/cp1252.h"
#include "platform/user/desktop_icon.h"
#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/menus/system_menu.h"
#include "platform/user/messaging.h"
#include "platform/user/painting.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

namespace user {

// Answers the live vector, not a copy, so callers that reorder it change the stacking order.
std::vector<HWND>& siblings_of(const Window& w) {
    if (Window* p = find_window(w.parent)) return p->children;
    return WindowTable::instance().top_level();
}

namespace {

// A rectangle at the origin with the parent's client size, or the screen size for a top-level
// window.
RECT parent_client_size(const Window& w) {
    if (Window* p = find_window(w.parent)) return {0, 0, p->client_width(), p->client_height()};
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Showing invalidates the whole window; hiding a child exposes its old rectangle in the parent so
// what lay beneath is repainted. Top-level windows are synced to the screen either way.
void set_visible(Window& w, bool on) {
    if (w.visible() == on) return;
    if (on) {
        w.style |= WS_VISIBLE;
        invalidate_all(w);
    } else {
        w.style &= ~WS_VISIBLE;
        if (w.child()) expose_parent_area(w, w.rect);
    }
    if (!w.child()) sync_screen(w);
}

// The place of the next icon along the bottom of the parent (or the screen).
RECT icon_slot(Window& w) {
    // index counts the other minimized siblings, so each icon takes the next slot; slots fill rows
    // from the left, and rows stack upwards from the bottom edge. Example with a 32-pixel icon on
    // a 640-wide area: step 76, per_row (640-8)/76 = 8, so index 10 lands at x 174 in the second
    // row. per_row is at least 1 on a narrow parent.
    RECT area = parent_client_size(w);
    int index = 0;
    for (HWND h : siblings_of(w)) {
        Window* s = find_window(h);
        if (s && s != &w && s->minimized) ++index;
    }
    int cx = GetSystemMetrics(SM_CXICON);
    int cy = GetSystemMetrics(SM_CYICON);
    int step = cx + 44;
    int per_row = std::max(1, (area.right - 8) / step);
    int x = 22 + (index % per_row) * step;
    int y = area.bottom - cy - 24 - (index / per_row) * (cy + 28);
    if (!shows_icon_title(w)) return {x, y, x + cx, y + cy};
    // Other programs' icons take their places too.
    std::vector<gdi::Rect> others = backend::screen().foreign_windows();
    // A foreign window blocks a slot only when it overlaps it and is no taller than cy+40; at most
    // 64 further slots are tried.
    auto taken = [&](int at_x, int at_y) {
        for (const gdi::Rect& o : others)
            if (o.height() <= cy + 40 && o.left < at_x + cx && at_x < o.right &&
                o.top < at_y + cy && at_y < o.bottom)
                return true;
        return false;
    };
    for (int tries = 0; tries < 64 && taken(x, y); ++tries) {
        ++index;
        x = 22 + (index % per_row) * step;
        y = area.bottom - cy - 24 - (index / per_row) * (cy + 28);
    }
    // Widened by its title the slot can reach past the left or bottom edge; it is shifted back
    // inside without changing its size.
    RECT r = icon_with_title(w, {x, y, x + cx, y + cy});
    if (r.left < 0) {
        r.right -= r.left;
        r.left = 0;
    }
    if (r.bottom > area.bottom) {
        r.top -= r.bottom - area.bottom;
        r.bottom = area.bottom;
    }
    return r;
}

// Tells the windows owned by `owner` that it closes to an icon (they hide) or
// opens again (those hidden so come back), as WM_SHOWWINDOW with the reason.
void tell_owned(Window& owner, bool opening) {
    // Only top-level windows whose owner is this window are told; the list is copied because the
    // handlers may reorder it. Closing targets the visible ones, opening only those marked
    // hidden_by_owner.
    std::vector<HWND> tops = WindowTable::instance().top_level();
    for (HWND h : tops) {
        Window* o = find_window(h);
        if (!o || o->owner != owner.handle) continue;
        if (opening ? o->hidden_by_owner : o->visible())
            send(h, WM_SHOWWINDOW, opening ? TRUE : FALSE,
                 opening ? SW_PARENTOPENING : SW_PARENTCLOSING);
    }
}

void minimize(Window& w) {
    if (w.minimized) return;
    // Owned windows are told before anything about the owner changes.
    if (!w.child()) tell_owned(w, false);
    // The normal rectangle is saved only from a normal state, so a maximized window keeps the
    // rectangle it had before maximizing.
    if (!w.maximized) w.normal = w.rect;
    w.restore_maximized = w.maximized;
    w.minimized = true;
    w.maximized = false;
    w.style = (w.style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    // SWP_FRAMECHANGED makes apply_rect send WM_SIZE with SIZEICONIC even when the icon slot
    // happens to keep the client size.
    apply_rect(w, icon_slot(w), SWP_FRAMECHANGED);
}

void maximize(Window& w) {
    if (w.maximized) return;
    if (!w.minimized) w.normal = w.rect;
    // Asked for after normal is saved; the WM_GETMINMAXINFO handler can change the maximized
    // placement.
    MINMAXINFO mm = min_max_info(w);
    bool was_minimized = w.minimized;
    w.minimized = false;
    w.maximized = true;
    w.style = (w.style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    apply_rect(w,
               {mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxPosition.x + mm.ptMaxSize.x,
                mm.ptMaxPosition.y + mm.ptMaxSize.y},
               SWP_FRAMECHANGED);
    // Owned windows come back only when an icon opened and the window survived the messages
    // apply_rect sent.
    if (was_minimized && !w.child() && find_window(w.handle)) tell_owned(w, true);
}

void restore(Window& w) {
    if (!w.minimized && !w.maximized) return;
    // An icon opens to the state it was minimized from.
    if (w.minimized && w.restore_maximized) {
        maximize(w);
        return;
    }
    bool was_minimized = w.minimized;
    w.minimized = false;
    w.maximized = false;
    w.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    apply_rect(w, w.normal, SWP_FRAMECHANGED);
    if (was_minimized && !w.child() && find_window(w.handle)) tell_owned(w, true);
}

// Half-open test in screen coordinates against the window's whole rectangle.
bool inside_window(Window* w, POINT screen) {
    POINT o = window_origin(*w);
    return screen.x >= o.x && screen.y >= o.y && screen.x < o.x + w->width() &&
           screen.y < o.y + w->height();
}

// An icon, and any point on the frame, answer the window itself. Children are tried front first;
// the first visible one containing the point decides, and the search descends into it. A disabled
// child is skipped unless asked for, so a window behind it can be hit.
HWND child_at(Window& w, POINT screen, bool include_disabled) {
    if (w.minimized) return w.handle;
    POINT co = client_origin(w);
    if (!point_in({0, 0, w.client_width(), w.client_height()}, screen.x - co.x, screen.y - co.y))
        return w.handle;
    for (HWND h : w.children) {
        Window* c = find_window(h);
        if (!c || !c->visible() || !inside_window(c, screen)) continue;
        if (c->disabled() && !include_disabled) continue;
        return child_at(*c, screen, include_disabled);
    }
    return w.handle;
}

}  // namespace

// hidden_by_owner lets a later opening of the owner find this window again in tell_owned.
void show_for_owner(Window& w, bool show) {
    w.hidden_by_owner = !show;
    set_visible(w, show);
    if (!show) forget_window(w.handle);
}

// Without WS_SYSMENU there is no close button; with no menu object it is offered; a missing
// SC_CLOSE item, for which GetMenuState answers -1, or a grayed or disabled one withdraws it.
bool offers_close(const Window& w) {
    if (!(w.style & WS_SYSMENU)) return false;
    HMENU menu = system_menu_of(w.handle, false);
    if (menu == 0) return true;
    UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

// The defaults let a maximized window fill the parent's client area with its borders just outside
// it: with thickness 4 on a 640x480 screen the size is 648x488 at (-4,-4). ptReserved carries the
// current position; the WM_GETMINMAXINFO handler can change any field before it is returned.
MINMAXINFO min_max_info(Window& w) {
    RECT area = parent_client_size(w);
    int f = frame_thickness(w.style, w.ex_style);
    MINMAXINFO mm{};
    mm.ptReserved = {w.rect.left, w.rect.top};
    mm.ptMaxSize = {area.right + 2 * f, area.bottom + 2 * f};
    mm.ptMaxPosition = {-f, -f};
    mm.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mm.ptMaxTrackSize = {GetSystemMetrics(SM_CXSCREEN) + 2 * f,
                         GetSystemMetrics(SM_CYSCREEN) + 2 * f};
    send(w.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    return mm;
}

namespace {

// How a desktop frames the window: a captioned window shows below its caption
// and inside its borders, which native decorations replace, with the buttons
// its styles and system menu give; any other window shows whole, without
// decorations.
backend::NativeFrame native_frame(const Window& w) {
    backend::NativeFrame f;
    f.owner = w.owner;
    f.resizable = (w.style & WS_THICKFRAME) != 0;
    f.minimize_box = (w.style & WS_MINIMIZEBOX) != 0;
    f.maximize_box = (w.style & WS_MAXIMIZEBOX) != 0;
    f.close_box = offers_close(w);
    if (has_caption(w.style)) {
        int t = frame_thickness(w.style, w.ex_style);
        f.content = gdi::Rect{t, static_cast<int>(caption_rect(w).bottom) + (t == 1 ? 0 : 1),
                              w.width() - t, w.height() - t};
    } else {
        f.popup = (w.style & WS_POPUP) != 0;
    }
    return f;
}

}  // namespace

// Only top-level windows have a title on the screen; the text is converted from cp1252 to UTF-8.
void sync_title(const Window& w) {
    if (w.child()) return;
    backend::screen().set_title(w.handle, kernel::cp1252_to_utf8(w.text));
}

// Uses the class icon; nothing is sent when that handle does not resolve to an icon object.
void sync_icon(const Window& w) {
    if (w.child() || !w.cls) return;
    const gdi::Icon* icon =
        gdi::ObjectTable::instance().find_as<gdi::Icon>(w.cls->info().hIcon, gdi::ObjectKind::Icon);
    if (icon) backend::screen().set_icon(w.handle, *icon);
}

// The frame is left alone while minimized, and the window is reported active only when it is
// visible and active. The whole top-level list is sent as the z-order, front first, on every call.
void sync_screen(Window& w) {
    if (w.child()) return;
    backend::Screen& s = backend::screen();
    if (!w.minimized) s.set_frame(w.handle, native_frame(w));
    s.set_state(w.handle,
                w.minimized   ? backend::WindowState::Minimized
                : w.maximized ? backend::WindowState::Maximized
                              : backend::WindowState::Normal,
                w.visible() && active_window() == w.handle);
    s.place_window(w.handle, w.rect.left, w.rect.top, w.visible());
    std::vector<backend::WindowId> order;
    for (HWND h : WindowTable::instance().top_level())
        order.push_back(h);
    s.set_z_order(order);
}

// Compares against the old rectangles to choose messages: WM_NCCALCSIZE when the rectangle moved
// or changed size, or on SWP_FRAMECHANGED, so the handler can set the client area; WM_SIZE when
// the client size changed; WM_MOVE when the client origin moved.
void apply_rect(Window& w, RECT rect, UINT flags) {
    HWND h = w.handle;
    RECT old = w.rect;
    RECT old_client = w.client;
    bool sized = (rect.right - rect.left) != w.width() || (rect.bottom - rect.top) != w.height();
    bool moved = rect.left != old.left || rect.top != old.top;
    w.rect = rect;
    if (sized || moved || (flags & SWP_FRAMECHANGED)) {
        RECT r = rect;
        send(h, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
        // The handler may have destroyed the window, hence the lookup before the client rectangle
        // is written.
        Window* again = find_window(h);
        if (!again) return;
        again->client = r;
    }
    // A top-level surface is resized when the window changes size, or made the first time.
    if (!w.child() && (sized || w.surface.width() == 0)) size_surface(w);
    bool client_sized = (w.client_width() != old_client.right - old_client.left) ||
                        (w.client_height() != old_client.bottom - old_client.top);
    bool client_moved = w.client.left != old_client.left || w.client.top != old_client.top;
    if (client_sized || (flags & SWP_FRAMECHANGED)) {
        WPARAM type = w.minimized ? SIZEICONIC : w.maximized ? SIZEFULLSCREEN : SIZENORMAL;
        // Client width and height go out as 16-bit words packed into lParam.
        send(h, WM_SIZE, type,
             MAKELPARAM(static_cast<WORD>(w.client_width()), static_cast<WORD>(w.client_height())));
    }
    Window* again = find_window(h);
    if (!again) return;
    if (client_moved)
        send(h, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(again->client.left),
                        static_cast<WORD>(again->client.top)));
    again = find_window(h);
    if (!again) return;
    // A top-level window that only moves keeps its surface pixels and is just placed again by
    // sync_screen; a child that moves, or any window that changes size or frame, is repainted
    // whole, and a moved or sized child's old rectangle is exposed in the parent.
    if (again->visible() && !(flags & SWP_NOREDRAW)) {
        if (sized || (flags & SWP_FRAMECHANGED) || (again->child() && moved))
            invalidate_all(*again);
        if (again->child() && (sized || moved)) expose_parent_area(*again, old);
    }
    if (!again->child()) sync_screen(*again);
}

// Returns whether the window was visible before. show sends WM_SHOWWINDOW only to a hidden window
// and fails when the handler destroyed it.
bool show_window(Window& w, int cmd, bool from_create) {
    HWND h = w.handle;
    bool was = w.visible();
    bool was_minimized_before = w.minimized;
    bool activate = false;
    auto show = [&]() {
        if (!w.visible()) {
            send(h, WM_SHOWWINDOW, TRUE, 0);
            if (!find_window(h)) return false;
        }
        return true;
    };
    switch (cmd) {
        case SW_HIDE: {
            // Hiding a hidden window changes nothing.
            if (!was) return false;
            send(h, WM_SHOWWINDOW, FALSE, 0);
            Window* again = find_window(h);
            if (!again) return was;
            set_visible(*again, false);
            forget_window(h);
            return was;
        }
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            if (!show()) return was;
            minimize(w);
            set_visible(w, true);
            // Only SW_SHOWMINIMIZED activates; SW_MINIMIZE of the active top-level window instead
            // passes activation on.
            activate = cmd == SW_SHOWMINIMIZED;
            if (cmd == SW_MINIMIZE && !w.child() && active_window() == h) {
                // With nothing else to activate the icon stays active: the
                // keyboard still reaches it (Alt+Space, its system menu).
                activate_next(h, true);
            }
            break;
        case SW_SHOWMAXIMIZED:
            if (!show()) return was;
            maximize(w);
            set_visible(w, true);
            activate = true;
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            if (!show()) return was;
            restore(w);
            set_visible(w, true);
            activate = cmd != SW_SHOWNOACTIVATE;
            break;
        case SW_SHOW:
        case SW_SHOWNA:
            if (!show()) return was;
            set_visible(w, true);
            activate = cmd == SW_SHOW;
            break;
        // Unknown commands change nothing and answer the old visibility.
        default:
            return was;
    }
    Window* again = find_window(h);
    if (!again) return was;
    if (activate) {
        if (!again->child()) {
            // Captured before set_active changes the active and focus windows.
            bool opened_active_icon = active_window() == h && focus_window() == 0 &&
                                      was_minimized_before && !again->minimized;
            set_active(h, WA_ACTIVE);
            // An active icon opens: it is activated anew, so it places its focus.
            if (opened_active_icon && find_window(h))
                send(h, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(0, 0));
        } else {
            raise_window(*again);
            // A window being created gets no WM_CHILDACTIVATE.
            if (!from_create) send(h, WM_CHILDACTIVATE, 0, 0);
        }
    }
    return was;
}

// Moves w to the front of its siblings. For a top-level window, each window whose owner chain
// reaches w is then lifted in front of it, keeping their relative order: [A, W, B] with B owned by
// W becomes [W, A, B], then [B, W, A]. A child is repainted only when it was not already in front.
void raise_window(Window& w) {
    std::vector<HWND>& sib = siblings_of(w);
    auto it = std::find(sib.begin(), sib.end(), w.handle);
    if (it == sib.end()) return;
    bool already = it == sib.begin();
    sib.erase(it);
    sib.insert(sib.begin(), w.handle);
    if (!w.child()) {
        // Owned windows (and theirs) stay above their owner, in their order.
        std::vector<HWND> owned;
        for (HWND h : sib) {
            // Walks h's owner chain until a handle no longer resolves.
            for (Window* o = find_window(find_window(h) ? find_window(h)->owner : 0); o;
                 o = find_window(o->owner)) {
                if (o->handle == w.handle) {
                    owned.push_back(h);
                    break;
                }
            }
        }
        if (!owned.empty()) {
            std::erase_if(sib, [&](HWND h) {
                return std::find(owned.begin(), owned.end(), h) != owned.end();
            });
            sib.insert(sib.begin(), owned.begin(), owned.end());
        }
        sync_screen(w);
    } else if (!already && w.visible()) {
        invalidate_all(w);
    }
}

// Top-level windows are tried front first; the first visible one containing the point decides, and
// if it is disabled the answer is 0 rather than a window behind it.
HWND window_at(POINT screen, bool include_disabled) {
    std::vector<HWND> tops = WindowTable::instance().top_level();
    for (HWND h : tops) {
        Window* w = find_window(h);
        if (!w || !w->visible() || !inside_window(w, screen)) continue;
        if (w->disabled() && !include_disabled) return 0;
        return child_at(*w, screen, include_disabled);
    }
    return 0;
}

}  // namespace user

using namespace user;

BOOL ShowWindow(HWND hwnd, int nCmdShow) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    return show_window(*w, nCmdShow, false) ? TRUE : FALSE;
}

// The new rectangle follows the flags: a move keeps the size, a size keeps the position and clamps
// negatives to 0. Z-order, rectangle, visibility and activation are then applied in that order,
// each after a fresh lookup because the previous step can send messages.
BOOL SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int x, int y, int cx, int cy, UINT fuFlags) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    RECT r = w->rect;
    if (!(fuFlags & SWP_NOMOVE)) {
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if (!(fuFlags & SWP_NOSIZE)) {
        r.right = r.left + std::max(0, cx);
        r.bottom = r.top + std::max(0, cy);
    }
    if (!(fuFlags & SWP_NOZORDER)) {
        std::vector<HWND>& sib = siblings_of(*w);
        if (hwndInsertAfter == HWND_TOP) {
            raise_window(*w);
        } else {
            // The window is taken out first, then inserted after hwndInsertAfter; HWND_BOTTOM, or
            // a handle not among the siblings, puts it last.
            std::erase(sib, hwnd);
            auto at = hwndInsertAfter == HWND_BOTTOM
                          ? sib.end()
                          : std::find(sib.begin(), sib.end(), hwndInsertAfter);
            if (at != sib.end()) ++at;
            sib.insert(at, hwnd);
            if (!w->child())
                sync_screen(*w);
            else if (w->visible())
                invalidate_all(*w);
        }
    }
    w = find_window(hwnd);
    if (!w) return FALSE;
    apply_rect(*w, r, fuFlags);
    w = find_window(hwnd);
    if (!w) return FALSE;
    if (fuFlags & SWP_SHOWWINDOW) set_visible(*w, true);
    if (fuFlags & SWP_HIDEWINDOW) {
        set_visible(*w, false);
        forget_window(hwnd);
    }
    w = find_window(hwnd);
    if (w && !(fuFlags & SWP_NOACTIVATE) && w->visible()) {
        if (!w->child())
            set_active(hwnd, WA_ACTIVE);
        else
            send(hwnd, WM_CHILDACTIVATE, 0, 0);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int nLeft, int nTop, int nWidth, int nHeight, BOOL fRepaint) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    // Without fRepaint the rectangle changes under SWP_NOREDRAW, so nothing is invalidated.
    apply_rect(*w, {nLeft, nTop, nLeft + std::max(0, nWidth), nTop + std::max(0, nHeight)},
               fRepaint ? 0 : SWP_NOREDRAW);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    // A visible top-level window is raised through activation; any other window is only restacked.
    if (!w->child() && w->visible())
        set_active(hwnd, WA_ACTIVE);
    else
        raise_window(*w);
    return TRUE;
}

// An unknown window gives an empty rectangle.
void GetClientRect(HWND hwnd, LPRECT lprc) {
    if (!lprc) return;
    Window* w = find_window(hwnd);
    *lprc = w ? RECT{0, 0, w->client_width(), w->client_height()} : RECT{0, 0, 0, 0};
}

void GetWindowRect(HWND hwnd, LPRECT lprc) {
    if (!lprc) return;
    Window* w = find_window(hwnd);
    if (!w) {
        *lprc = RECT{0, 0, 0, 0};
        return;
    }
    // Screen coordinates of the whole window.
    POINT o = window_origin(*w);
    *lprc = RECT{o.x, o.y, o.x + w->width(), o.y + w->height()};
}

void ClientToScreen(HWND hwnd, LPPOINT lppt) {
    Window* w = find_window(hwnd);
    if (!w || !lppt) return;
    POINT o = client_origin(*w);
    lppt->x += o.x;
    lppt->y += o.y;
}

void ScreenToClient(HWND hwnd, LPPOINT lppt) {
    Window* w = find_window(hwnd);
    if (!w || !lppt) return;
    POINT o = client_origin(*w);
    lppt->x -= o.x;
    lppt->y -= o.y;
}

// A handle that does not resolve stands for the screen, origin (0,0). Example: mapping from a
// window whose client origin is (30,40) to one at (10,10) adds (20,30) to each point.
void MapWindowPoints(HWND hwndFrom, HWND hwndTo, LPPOINT lppt, UINT cPoints) {
    if (!lppt) return;
    POINT from{0, 0};
    POINT to{0, 0};
    if (Window* f = find_window(hwndFrom)) from = client_origin(*f);
    if (Window* t = find_window(hwndTo)) to = client_origin(*t);
    for (UINT i = 0; i < cPoints; ++i) {
        lppt[i].x += from.x - to.x;
        lppt[i].y += from.y - to.y;
    }
}

HWND WindowFromPoint(POINT pt) {
    return window_at(pt, false);
}

// pt is in the parent's client coordinates, the frame the children's rects use. Hidden and
// disabled children count, the first in list order wins, and a point outside the client area
// answers 0.
HWND ChildWindowFromPoint(HWND hwndParent, POINT pt) {
    Window* w = find_window(hwndParent);
    if (!w) return 0;
    if (!point_in({0, 0, w->client_width(), w->client_height()}, pt.x, pt.y)) return 0;
    for (HWND h : w->children) {
        Window* c = find_window(h);
        if (c && point_in(c->rect, pt.x, pt.y)) return h;
    }
    return hwndParent;
}

// Visible only when the window and every ancestor carry WS_VISIBLE; an unknown handle gives FALSE.
BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = find_window(hwnd); w; w = find_window(w->parent))
        if (!w->visible()) return FALSE;
    return find_window(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->maximized;
}

BOOL CloseWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || w->child()) return FALSE;
    show_window(*w, SW_MINIMIZE, false);
    return TRUE;
}

BOOL OpenIcon(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !w->minimized) return FALSE;
    show_window(*w, SW_SHOWNORMAL, false);
    return TRUE;
}

// Returns the previous disabled state. The style changes before WM_ENABLE is sent; disabling drops
// the focus when it is on the window or any descendant, and releases the capture this window
// holds.
BOOL EnableWindow(HWND hwnd, BOOL fEnable) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    bool was_disabled = w->disabled();
    if (fEnable && was_disabled) {
        w->style &= ~WS_DISABLED;
        send(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!fEnable && !was_disabled) {
        w->style |= WS_DISABLED;
        HWND f = focus_window();
        for (Window* x = find_window(f); x; x = find_window(x->parent)) {
            if (x->handle == hwnd) {
                set_focus(0);
                break;
            }
        }
        if (capture_window() == hwnd) release_capture();
        send(hwnd, WM_ENABLE, FALSE, 0);
    }
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && !w->disabled();
}
