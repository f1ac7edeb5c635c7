#include "platform/backend/sdl/pointer_grab.h"

#include <SDL2/SDL_syswm.h>

namespace backend {

bool PointerGrab::start(SDL_Window* window) {
    let_go();
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    // The program's own windows keep their presses (owner events); the rest
    // are reported to `window`.
    const unsigned int mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    if (XGrabPointer(display, info.info.x11.window, True, mask, GrabModeAsync, GrabModeAsync, None,
                     None, CurrentTime) != GrabSuccess)
        return false;
    display_ = display;
    window_ = window;
    xwindow_ = info.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

void PointerGrab::stop() {
    if (held_ != 0)
        stopping_ = true;
    else
        let_go();
}

void PointerGrab::keep() {
    if (!display_) return;
    if (stopping_ && held_ == 0) {
        let_go();
        return;
    }
    // Taken again only once a button went up: while one is down in a window
    // of the program, taking the pointer anew would lose its release.
    if (!released_) return;
    released_ = false;
    const unsigned held = held_;
    const bool stopping = stopping_;
    SDL_Window* window = window_;
    display_ = nullptr;
    if (!start(window)) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
        return;
    }
    held_ = held;
    stopping_ = stopping;
}

void PointerGrab::let_go() {
    held_ = 0;
    stopping_ = false;
    released_ = false;
    if (!display_) return;
    Display* display = static_cast<Display*>(display_);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    display_ = nullptr;
    window_ = nullptr;
    xwindow_ = 0;
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
}

bool PointerGrab::outside_button(const SDL_Event& ev, InputEvent* out) {
    if (!display_ || ev.type != SDL_SYSWMEVENT || !ev.syswm.msg ||
        ev.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = ev.syswm.msg->msg.x11.event;
    if (x.type != ButtonPress && x.type != ButtonRelease) return false;
    const unsigned bit = 1u << (x.xbutton.button & 31);
    if (x.type == ButtonRelease) {
        held_ &= ~bit;
        released_ = true;
    }
    // In a window of the program X reports it to that window; elsewhere to
    // the window holding the pointer, at a place outside it.
    if (x.xbutton.window != xwindow_) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (x.xbutton.x >= 0 && x.xbutton.y >= 0 && x.xbutton.x < w && x.xbutton.y < h) return false;
    // X numbers the buttons left, middle, right; the wheel's are not presses.
    int button;
    switch (x.xbutton.button) {
        case Button1:
            button = 0;
            break;
        case Button2:
            button = 2;
            break;
        case Button3:
            button = 1;
            break;
        default:
            return false;
    }
    if (x.type == ButtonPress) held_ |= bit;
    *out = InputEvent{};
    out->kind = x.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    out->button = button;
    out->pt = POINT{x.xbutton.x_root, x.xbutton.y_root};
    return true;
}

}  // namespace backend
