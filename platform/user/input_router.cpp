#include "platform/user/input_router.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/message_queue.h"
#include "platform/user/messaging.h"
#include "platform/user/painting.h"
#include "platform/user/placement.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

struct InputState {
    std::array<BYTE, 256> keys{};
    POINT cursor{};
    // The last button press, for double clicks.
    HWND click_window = 0;
    int click_button = -1;
    DWORD click_time = 0;
    POINT click_pt{};
    // The last key that went down (Alt alone opens the menu only when nothing
    // came between its press and release, even a key an accelerator ate).
    UINT last_down = 0;
    // Alt went down and no other key since: its release is a system key too.
    bool alt_only = false;
    // Keys whose last press brought its character along as Char input:
    // TranslateMessage types nothing for them.
    std::array<bool, 256> no_char{};
    // A key used up whole: its repeats and release are eaten, and Char input
    // until another key goes down.
    UINT eat_vk = 0;
    bool eat_chars = false;
};

InputState& state() {
    static InputState s;
    return s;
}

bool down(UINT vk) {
    return (state().keys[vk & 0xFF] & 0x80) != 0;
}

bool usable(HWND h) {
    for (Window* w = find_window(h); w; w = find_window(w->parent))
        if (w->disabled()) return false;
    return find_window(h) != nullptr;
}

constexpr UINT kButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kButtonUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr UINT kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr UINT kNcOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

bool route_key(const backend::InputEvent& ev, bool commit, MSG* out) {
    InputState& s = state();
    bool is_down = ev.kind == backend::InputEvent::Kind::KeyDown;
    UINT vk = ev.vk & 0xFF;
    bool was_down = down(vk);
    bool alt = vk == VK_MENU ? is_down : down(VK_MENU);
    bool ctrl = vk == VK_CONTROL ? is_down : down(VK_CONTROL);
    const bool eaten = s.eat_vk != 0 && vk == s.eat_vk && (!is_down || was_down);
    if (commit && s.eat_vk != 0) {
        if (vk == s.eat_vk && (!is_down || !was_down)) {
            s.eat_vk = 0;
            s.eat_chars = false;
        } else if (vk != s.eat_vk && is_down) {
            s.eat_chars = false;
        }
    }
    if (commit) {
        if (is_down) {
            s.last_down = vk;
            if (!was_down) s.keys[vk] ^= 0x01;
            s.keys[vk] |= 0x80;
            s.no_char[vk] = !ev.makes_char;
        } else {
            s.keys[vk] &= static_cast<BYTE>(~0x80);
        }
        // Left and right forms are not told apart; the generic keys carry the state.
    }
    bool alt_release_alone = vk == VK_MENU && !is_down && s.alt_only;
    if (commit) {
        if (vk == VK_MENU && is_down && !was_down)
            s.alt_only = true;
        else if (vk != VK_MENU)
            s.alt_only = false;
    }
    if (eaten) return false;
    HWND target = focus_window();
    bool sys = false;
    if (target == 0) {
        target = active_window();
        sys = true;
    }
    if (target == 0 || !usable(target)) return false;
    if ((alt && !ctrl) || vk == VK_F10 || alt_release_alone) sys = true;
    if (vk == VK_MENU && ctrl) sys = false;
    out->hwnd = target;
    out->message =
        sys ? (is_down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (is_down ? WM_KEYDOWN : WM_KEYUP);
    out->wParam = static_cast<WPARAM>(vk);
    // The scan code: the keyboard's when known, else the key's own number.
    DWORD scan = ev.scan != 0 ? ev.scan : vk;
    DWORD lp = 1 | (scan << 16);
    if (ev.extended) lp |= 1u << 24;
    if (alt) lp |= 1u << 29;
    if (is_down ? was_down : true) lp |= 1u << 30;
    if (!is_down) lp |= 1u << 31;
    out->lParam = static_cast<LPARAM>(lp);
    out->time = ev.time;
    out->pt = s.cursor;
    return true;
}

bool route_mouse(const backend::InputEvent& ev, bool commit, MSG* out) {
    using Kind = backend::InputEvent::Kind;
    InputState& s = state();
    int button = ev.button < 0 || ev.button > 2 ? 0 : ev.button;
    if (commit) {
        s.cursor = ev.pt;
        if (ev.kind == Kind::ButtonDown) s.keys[kButtonVk[button]] |= 0x80;
        if (ev.kind == Kind::ButtonUp) s.keys[kButtonVk[button]] &= static_cast<BYTE>(~0x80);
    }
    UINT msg = ev.kind == Kind::MouseMove    ? WM_MOUSEMOVE
               : ev.kind == Kind::ButtonDown ? kButtonDown[button]
                                             : kButtonUp[button];
    HWND target = capture_window();
    LRESULT hit = HTCLIENT;
    if (target == 0) {
        target = window_at(ev.pt, false);
        if (target == 0) {
            if (commit && ev.kind == Kind::ButtonDown && window_at(ev.pt, true) != 0)
                MessageBeep(0);
            return false;
        }
        Window* w = find_window(target);
        hit = commit ? send(target, WM_NCHITTEST, 0,
                            MAKELPARAM(static_cast<WORD>(ev.pt.x), static_cast<WORD>(ev.pt.y)))
                     : hit_test(*w, ev.pt);
        if (!find_window(target)) return false;
        if (hit == HTTRANSPARENT || hit == HTNOWHERE) {
            Window* tw = find_window(target);
            if (hit == HTNOWHERE || !tw || !tw->child()) return false;
            target = tw->parent;
            hit = HTCLIENT;
        }
    }
    Window* w = find_window(target);
    if (!w) return false;
    bool client = hit == HTCLIENT;

    if (commit && ev.kind == Kind::ButtonDown) {
        bool dbl_class = w->cls && (w->cls->info().style & CS_DBLCLKS);
        bool near = std::abs(ev.pt.x - s.click_pt.x) <= 4 && std::abs(ev.pt.y - s.click_pt.y) <= 4;
        // The desktop's own count of quick clicks decides when it gives one.
        bool quick = ev.clicks > 0 ? ev.clicks % 2 == 0
                                   : ev.time - s.click_time <= GetDoubleClickTime() && near;
        if (s.click_window == target && s.click_button == button && quick &&
            (!client || dbl_class)) {
            msg += 2;  // the DBLCLK form follows the UP form
            s.click_window = 0;
        } else {
            s.click_window = target;
            s.click_button = button;
            s.click_time = ev.time;
            s.click_pt = ev.pt;
        }
    }

    // A press in a window that is not the active one itself asks it (and
    // through its default processing its parents) whether to activate: an
    // inactive top-level window is activated here, a document window of an
    // MDI client activates itself among its siblings.
    if (commit && ev.kind == Kind::ButtonDown && capture_window() == 0) {
        Window* top = top_level_of(*w);
        bool inactive_top = top && top->handle != active_window();
        if (top && (inactive_top || w->child())) {
            HWND top_h = top->handle;
            LRESULT how =
                send(target, WM_MOUSEACTIVATE, top_h, MAKELPARAM(static_cast<WORD>(hit), msg));
            bool activate = how != MA_NOACTIVATE && how != MA_NOACTIVATEANDEAT;
            if (inactive_top && activate && find_window(top_h)) set_active(top_h, WA_CLICKACTIVE);
            if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT) return false;
            if (!find_window(target)) return false;
        }
    }
    if (commit && capture_window() == 0)
        send(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), msg));
    // The parents of a child pressed by a button hear of it (the MDI client
    // activates its child this way).
    if (commit && ev.kind == Kind::ButtonDown && find_window(target)) {
        Window* c = find_window(target);
        while (c && c->child() && !(c->ex_style & WS_EX_NOPARENTNOTIFY)) {
            Window* p = find_window(c->parent);
            if (!p) break;
            POINT po = client_origin(*p);
            HWND ph = p->handle;
            send(ph, WM_PARENTNOTIFY, kButtonDown[button],
                 MAKELPARAM(static_cast<WORD>(ev.pt.x - po.x), static_cast<WORD>(ev.pt.y - po.y)));
            c = find_window(ph);
        }
    }
    if (!find_window(target)) return false;
    w = find_window(target);

    out->hwnd = target;
    out->time = ev.time;
    out->pt = ev.pt;
    if (client) {
        POINT o = client_origin(*w);
        out->message = msg;
        out->wParam = mouse_key_flags();
        out->lParam =
            MAKELPARAM(static_cast<WORD>(ev.pt.x - o.x), static_cast<WORD>(ev.pt.y - o.y));
    } else {
        out->message = msg - kNcOffset;
        out->wParam = static_cast<WPARAM>(hit);
        out->lParam = MAKELPARAM(static_cast<WORD>(ev.pt.x), static_cast<WORD>(ev.pt.y));
    }
    return true;
}

// A wheel turn goes to the window holding the mouse, else to the enabled
// window under the pointer, whether active or not.
bool route_wheel(const backend::InputEvent& ev, bool commit, MSG* out) {
    if (commit) state().cursor = ev.pt;
    HWND target = capture_window();
    if (target == 0) target = window_at(ev.pt, false);
    if (target == 0 || !usable(target)) return false;
    out->hwnd = target;
    out->message = WM_MOUSEWHEEL;
    out->wParam = static_cast<WPARAM>(static_cast<std::int16_t>(ev.wheel));
    out->lParam = MAKELPARAM(static_cast<WORD>(ev.pt.x), static_cast<WORD>(ev.pt.y));
    out->time = ev.time;
    out->pt = ev.pt;
    return true;
}

// The enabled window that stands for `h` when the desktop activates it: the
// window itself, or, while it is disabled, a shown enabled window it owns.
HWND activatable(HWND h) {
    Window* w = find_window(h);
    if (!w || !w->visible()) return 0;
    if (!w->disabled()) return h;
    for (HWND t : WindowTable::instance().top_level()) {
        Window* o = find_window(t);
        if (o && o->owner == h && o->visible() && !o->disabled()) return t;
    }
    return 0;
}

// The news of a native window's decorations: the commands they stand for go
// to the window as WM_SYSCOMMAND; moves and sizes and the desktop's focus are
// carried out at once (WM_MOVE, WM_SIZE, activation).
bool route_window(const backend::InputEvent& ev, bool commit, MSG* out) {
    using Kind = backend::InputEvent::Kind;
    HWND h = static_cast<HWND>(ev.window);
    Window* w = find_window(h);
    if (!w || w->child() || w->destroying) return false;
    WPARAM command = 0;
    switch (ev.kind) {
        case Kind::WindowClose:
            // A window manager that shows a close button anyway closes only
            // what the system menu would.
            if (offers_close(*w)) command = SC_CLOSE;
            break;
        case Kind::WindowMinimize:
            if (!w->minimized && (w->style & WS_MINIMIZEBOX)) command = SC_MINIMIZE;
            break;
        case Kind::WindowMaximize:
            if (!w->maximized && (w->style & WS_MAXIMIZEBOX)) command = SC_MAXIMIZE;
            break;
        case Kind::WindowRestore:
            if (w->minimized || w->maximized) command = SC_RESTORE;
            break;
        case Kind::WindowMove:
            if (commit && !w->minimized && (ev.pt.x != w->rect.left || ev.pt.y != w->rect.top))
                SetWindowPos(h, 0, ev.pt.x, ev.pt.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return false;
        case Kind::WindowSize:
            if (commit && !w->minimized && ev.width > 0 && ev.height > 0 &&
                (ev.width != w->width() || ev.height != w->height()))
                SetWindowPos(h, 0, 0, 0, ev.width, ev.height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return false;
        case Kind::WindowDeactivate:
            if (commit && active_window()) set_active(0, WA_INACTIVE);
            return false;
        case Kind::WindowActivate:
            if (commit) {
                HWND to = activatable(h);
                if (to && to != active_window()) set_active(to, WA_ACTIVE);
            }
            return false;
        default:
            return false;
    }
    if (command == 0 || !usable(h)) return false;
    out->hwnd = h;
    out->message = WM_SYSCOMMAND;
    out->wParam = command;
    out->lParam = 0;
    out->time = ev.time;
    out->pt = state().cursor;
    return true;
}

}  // namespace

bool no_char_for(UINT vk) {
    return state().no_char[vk & 0xFF];
}

bool route_input(const backend::InputEvent& event, bool commit, MSG* out) {
    using Kind = backend::InputEvent::Kind;
    *out = MSG{};
    switch (event.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            return route_key(event, commit, out);
        case Kind::Char: {
            if (state().eat_chars) return false;
            // With no focus (an active icon) the active window hears the
            // character as a system character, like its key.
            HWND target = focus_window();
            UINT message = WM_CHAR;
            if (target == 0) {
                target = active_window();
                message = WM_SYSCHAR;
            }
            if (target == 0 || !usable(target)) return false;
            out->hwnd = target;
            out->message = message;
            out->wParam = event.ch;
            out->lParam = 1;
            out->time = event.time;
            out->pt = state().cursor;
            return true;
        }
        case Kind::MouseMove:
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            return route_mouse(event, commit, out);
        case Kind::Wheel:
            return route_wheel(event, commit, out);
        default:
            return route_window(event, commit, out);
    }
}

void eat_rest_of_key(UINT vk) {
    vk &= 0xFF;
    if (!down(vk)) return;
    state().eat_vk = vk;
    state().eat_chars = true;
}

UINT last_key_down() {
    return state().last_down;
}

BYTE key_state(UINT vk) {
    return state().keys[vk & 0xFF];
}

WPARAM mouse_key_flags() {
    WPARAM f = 0;
    if (down(VK_LBUTTON)) f |= MK_LBUTTON;
    if (down(VK_RBUTTON)) f |= MK_RBUTTON;
    if (down(VK_MBUTTON)) f |= MK_MBUTTON;
    if (down(VK_SHIFT)) f |= MK_SHIFT;
    if (down(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

POINT cursor_pos() {
    return state().cursor;
}

void set_cursor_pos(POINT pt) {
    state().cursor = pt;
}

}  // namespace user

using namespace user;

int GetKeyState(int vkey) {
    BYTE s = key_state(static_cast<UINT>(vkey));
    return static_cast<std::int16_t>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

int GetAsyncKeyState(int vkey) {
    BYTE s = key_state(static_cast<UINT>(vkey));
    return static_cast<std::int16_t>((s & 0x80) ? 0x8000 : 0);
}

BOOL TranslateMessage(const MSG* lpmsg) {
    if (!lpmsg) return FALSE;
    if (lpmsg->message != WM_KEYDOWN && lpmsg->message != WM_SYSKEYDOWN) return FALSE;
    bool shift = (key_state(VK_SHIFT) & 0x80) != 0;
    bool ctrl = (key_state(VK_CONTROL) & 0x80) != 0;
    bool alt = (key_state(VK_MENU) & 0x80) != 0;
    bool caps = (key_state(VK_CAPITAL) & 0x01) != 0;
    if (ctrl && alt) return FALSE;
    if (no_char_for(static_cast<UINT>(lpmsg->wParam))) return FALSE;
    BYTE ch = char_for_key(lpmsg->wParam, shift, ctrl, caps);
    if (ch == 0) return FALSE;
    MSG m = *lpmsg;
    m.message = lpmsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    m.wParam = ch;
    MessageQueue::instance().post(m, true);
    return TRUE;
}
