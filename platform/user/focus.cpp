/*
 * Keeps the program-wide focus, active and capture handles in one function-local static and sends
 * the focus and activation messages as they change. Each getter first drops a handle whose window
 * has left the window table, so a destroyed window is never answered. Message handlers can destroy
 * windows, so set_focus and set_active look each window up again after every send before using it.
 * forget_window walks the parent and owner chains of the departing window, so it only finds that
 * window's descendants and owned windows while the window is still in the table. The exported
 * Win32 functions at the end check their argument and forward.
 */
#include "platform/user/focus.h"

#include "platform/backend/screen.h"
#include "platform/user/mdi/mdi_client.h"
#include "platform/user/messaging.h"
#include "platform/user/painting.h"
#include "platform/user/placement.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// One record for the whole program; app_active tells whether any window of the program is active,
// so WM_ACTIVATEAPP goes out only when that changes.
struct FocusState {
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    bool app_active = false;
};

FocusState& state() {
    static FocusState s;
    return s;
}

// True when hwnd is ancestor itself or any window on its parent chain; a handle missing from the
// window table ends the walk, and the answer is then false.
bool inside(HWND hwnd, HWND ancestor) {
    for (Window* w = find_window(hwnd); w != nullptr; w = find_window(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

// Like inside, but along the owner chain, again counting hwnd itself.
bool owned_by(HWND hwnd, HWND owner) {
    for (Window* w = find_window(hwnd); w != nullptr; w = find_window(w->owner))
        if (w->handle == owner) return true;
    return false;
}

// The capture takes the whole desktop's pointer, as the mouse of one
// screen was taken: a press anywhere reaches the capture window.
void tell_screen_capture(bool had) {
    bool has = state().capture != 0;
    // The backend hears only a change between no capture and some capture, not a move of the
    // capture from one window to another.
    if (has != had) backend::screen().capture_pointer(has);
}

void tell_app(bool active, HWND except) {
    // Works on a local copy of the top-level list, so a WM_ACTIVATEAPP handler that creates or
    // destroys windows does not change the loop.
    std::vector<HWND> tops = WindowTable::instance().top_level();
    for (HWND h : tops)
        if (h != except) send(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

}  // namespace

HWND focus_window() {
    FocusState& s = state();
    // A handle whose window is gone is cleared here, so the stored value is repaired on the next
    // read.
    if (s.focus && !find_window(s.focus)) s.focus = 0;
    return s.focus;
}

HWND active_window() {
    FocusState& s = state();
    if (s.active && !find_window(s.active)) s.active = 0;
    return s.active;
}

HWND capture_window() {
    FocusState& s = state();
    if (s.capture && !find_window(s.capture)) s.capture = 0;
    return s.capture;
}

HWND set_focus(HWND hwnd) {
    FocusState& s = state();
    HWND before = focus_window();
    if (hwnd != 0) {
        Window* w = find_window(hwnd);
        if (w == nullptr) return 0;
        Window* top = top_level_of(*w);
        // The top-level window is activated before the focus moves; that window may be destroyed
        // meanwhile, hence the lookups after this step and after the MDI step, which both return
        // the old focus.
        if (top && top->handle != active_window()) set_active(top->handle, WA_ACTIVE);
        if (!find_window(hwnd)) return before;
        mdi::activate_child_holding(hwnd);
        if (!find_window(hwnd)) return before;
    }
    HWND old = focus_window();
    // Giving the focus to its current holder sends nothing.
    if (old == hwnd) return before;
    if (old) send(old, WM_KILLFOCUS, hwnd, 0);
    // Stored before WM_SETFOCUS, so GetFocus inside the handler answers the new window; wParam
    // names the old window only if the WM_KILLFOCUS handler left it alive.
    s.focus = hwnd;
    if (hwnd && find_window(hwnd)) send(hwnd, WM_SETFOCUS, find_window(old) ? old : 0, 0);
    return before;
}

HWND set_active(HWND hwnd, WPARAM how) {
    FocusState& s = state();
    HWND prev = active_window();
    // A child stands for its top-level window, and an unknown handle means no window is active.
    if (Window* w = find_window(hwnd)) {
        Window* top = top_level_of(*w);
        hwnd = top ? top->handle : 0;
    } else {
        hwnd = 0;
    }
    if (hwnd == prev) return prev;
    if (Window* pw = find_window(prev)) {
        // The old window hears WM_NCACTIVATE, then WM_ACTIVATE with lParam's low word naming the
        // new window and its high word 1 when the old window is minimized.
        send(prev, WM_NCACTIVATE, FALSE, 0);
        if (find_window(prev))
            send(prev, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, pw->minimized ? 1 : 0));
    }
    Window* nw = find_window(hwnd);
    // A missing or dying target leaves nothing active: the program is told it lost activation and
    // the focus is dropped.
    if (nw == nullptr || nw->destroying) {
        s.active = 0;
        if (s.app_active) {
            s.app_active = false;
            tell_app(false, 0);
        }
        if (focus_window()) set_focus(0);
        return prev;
    }
    // Stored before the messages, so their handlers see the new active window.
    s.active = hwnd;
    if (!s.app_active) {
        s.app_active = true;
        tell_app(true, 0);
    }
    raise_window(*nw);
    send(hwnd, WM_NCACTIVATE, TRUE, 0);
    nw = find_window(hwnd);
    if (nw == nullptr) return prev;
    send(hwnd, WM_ACTIVATE, how, MAKELPARAM(find_window(prev) ? prev : 0, nw->minimized ? 1 : 0));
    nw = find_window(hwnd);
    // A handler may have activated another window, so the focus is checked only if this one is
    // still active; a minimized window, or a focus outside it, ends with no focus.
    if (nw && s.active == hwnd) {
        HWND f = focus_window();
        if (nw->minimized || (f && !inside(f, hwnd))) set_focus(0);
    }
    return prev;
}

void activate_next(HWND leaving, bool stay_if_none) {
    Window* w = find_window(leaving);
    // A candidate must be shown, enabled, top-level and not dying, and it must be neither leaving
    // nor owned by it, so a closing window's owned popups are passed over.
    auto usable = [&](Window* c) {
        return c && c->visible() && !c->disabled() && !c->destroying && !c->child() &&
               c->handle != leaving && !owned_by(c->handle, leaving);
    };
    if (w && usable(find_window(w->owner))) {
        set_active(w->owner, WA_ACTIVE);
        return;
    }
    // Otherwise the first usable window in the order top_level answers is activated.
    std::vector<HWND> tops = WindowTable::instance().top_level();
    for (HWND h : tops) {
        if (usable(find_window(h))) {
            set_active(h, WA_ACTIVE);
            return;
        }
    }
    if (stay_if_none && find_window(leaving)) {
        // An active icon has no focus: keys come to it as system keys.
        HWND f = focus_window();
        if (f && inside(f, leaving)) set_focus(0);
        return;
    }
    set_active(0, WA_INACTIVE);
}

HWND set_capture(HWND hwnd) {
    HWND prev = capture_window();
    // A handle that names no window clears the capture instead of setting it.
    state().capture = find_window(hwnd) ? hwnd : 0;
    tell_screen_capture(prev != 0);
    return prev;
}

void release_capture() {
    HWND prev = capture_window();
    state().capture = 0;
    tell_screen_capture(prev != 0);
}

void forget_window(HWND hwnd) {
    FocusState& s = state();
    if (s.capture && inside(s.capture, hwnd)) release_capture();
    HWND f = focus_window();
    if (f && inside(f, hwnd)) {
        Window* w = find_window(hwnd);
        HWND parent = w ? w->parent : 0;
        Window* p = find_window(parent);
        // The focus goes to the parent unless the parent is also being destroyed; if a handler
        // moved it back inside, it is cleared without messages.
        set_focus(p && !p->destroying ? parent : 0);
        if (focus_window() && inside(focus_window(), hwnd)) s.focus = 0;
    }
    if (active_window() && (active_window() == hwnd || owned_by(active_window(), hwnd))) {
        activate_next(hwnd);
        // If activation is still on the departing window after that, it is cleared without
        // messages.
        if (active_window() == hwnd) s.active = 0;
    }
}

}  // namespace user

using namespace user;

HWND SetFocus(HWND hwnd) {
    // A nonzero handle that names no window answers 0 and moves nothing; 0 removes the focus.
    if (hwnd != 0 && find_window(hwnd) == nullptr) return 0;
    return set_focus(hwnd);
}

HWND GetFocus() {
    return focus_window();
}

HWND SetActiveWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    // Only a top-level window can be activated directly; a child or an unknown handle answers 0.
    if (w == nullptr || w->child()) return 0;
    return set_active(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() {
    return active_window();
}

HWND SetCapture(HWND hwnd) {
    return set_capture(hwnd);
}

void ReleaseCapture() {
    release_capture();
}

HWND GetCapture() {
    return capture_window();
}
