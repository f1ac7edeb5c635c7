/*
 * Reaches the X server behind SDL windows. native_of takes the Display and Window out of SDL's
 * window-manager info, and each window call goes through it first, doing nothing (or answering
 * false or nullopt) when SDL is not on X11. Requests whose target may vanish run inside quietly:
 * it flushes, installs an error handler that ignores errors, runs the requests and flushes again,
 * so their errors arrive while that handler is in place. display_facts alone opens a connection of
 * its own and closes it before it returns.
 */
#include "platform/backend/sdl/x11_desktop.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace backend::x11 {

namespace {

struct Native {
    Display* display = nullptr;
    Window window = 0;
};

std::optional<Native> native_of(SDL_Window* w) {
    if (!w) return std::nullopt;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo requires the version field to be filled in first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return Native{info.info.x11.display, info.info.x11.window};
}

// Returning here instead of reaching Xlib's default handler, which would end the program on a
// BadWindow.
int ignore_errors(Display*, XErrorEvent*) {
    return 0;
}

// Runs requests whose errors (a window gone meanwhile) are of no matter.
template <typename F>
void quietly(Display* d, F&& requests) {
    // The first sync delivers errors of earlier requests to the previous handler; the second
    // delivers these requests' errors while ignore_errors is still installed.
    XSync(d, False);
    auto previous = XSetErrorHandler(ignore_errors);
    requests();
    XSync(d, False);
    XSetErrorHandler(previous);
}

// The window a root or window property of type WINDOW names, or 0.
Window window_property(Display* d, Window on, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // Asks for a single 32-bit WINDOW item. A missing property, another type or another format
    // leaves `found` at 0. Xlib hands format-32 data back as longs, hence the unsigned long read.
    if (XGetWindowProperty(d, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    // Xlib may have allocated `data` even when the checks above failed.
    if (data) XFree(data);
    return found;
}

}  // namespace

DisplayFacts display_facts() {
    DisplayFacts facts;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return facts;
    const int screen = DefaultScreen(d);
    const int px = DisplayWidth(d, screen);
    const int mm = DisplayWidthMM(d, screen);
    // For example, 1920 pixels over 508 mm gives 1920 * 25.4 / 508 = 96 dpi. A server that reports
    // 0 mm leaves dpi unset.
    if (px > 0 && mm > 0) facts.dpi = static_cast<float>(px) * 25.4f / static_cast<float>(mm);
    bool running = false;
    quietly(d, [&] {
        Window root = DefaultRootWindow(d);
        // Screen 0 gives "WM_S0", the selection that an ICCCM window manager owns for that screen.
        std::string selection = "WM_S" + std::to_string(screen);
        char* names[] = {const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), selection.data()};
        Atom atoms[2] = {None, None};
        // With only_if_exists False the atoms are created when missing. A zero status leaves
        // `running` false.
        if (!XInternAtoms(d, names, 2, False, atoms)) return;
        const Atom check = atoms[0];
        Window child = window_property(d, root, check);
        // The check window names itself: a stale property of a window
        // manager that has gone does not count.
        if (child != 0 && window_property(d, child, check) == child) running = true;
        // Falls back to the selection owner for a window manager that has no live check window.
        if (!running && XGetSelectionOwner(d, atoms[1]) != None) running = true;
    });
    // Set only once the display opened; without a display the field stays nullopt.
    facts.window_manager = running;
    XCloseDisplay(d);
    return facts;
}

std::optional<Focus> input_focus(SDL_Window* via) {
    auto n = native_of(via);
    if (!n) return std::nullopt;
    Focus f;
    Window w = 0;
    XGetInputFocus(n->display, &w, &f.revert_to);
    f.window = w;
    return f;
}

void restore_focus(SDL_Window* via, const Focus& f) {
    auto n = native_of(via);
    if (!n) return;
    // The saved window may be gone by now, and its BadWindow is ignored.
    quietly(n->display, [&] { XSetInputFocus(n->display, f.window, f.revert_to, CurrentTime); });
}

void give_focus(SDL_Window* window) {
    auto n = native_of(window);
    if (!n) return;
    quietly(n->display,
            [&] { XSetInputFocus(n->display, n->window, RevertToPointerRoot, CurrentTime); });
}

bool map_window(SDL_Window* window) {
    auto n = native_of(window);
    if (!n) return false;
    // XMapRaised maps the window and puts it on top of its siblings in one request.
    quietly(n->display, [&] { XMapRaised(n->display, n->window); });
    return true;
}

void map_without_focus(SDL_Window* window) {
    auto n = native_of(window);
    if (!n) return;
    Atom atom = XInternAtom(n->display, "_NET_WM_USER_TIME", False);
    // A format-32 property is passed to Xlib as an array of long, even for a single CARDINAL.
    long zero = 0;
    quietly(n->display, [&] {
        XChangeProperty(n->display, n->window, atom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&zero), 1);
    });
}

bool unmap_window(SDL_Window* window) {
    auto n = native_of(window);
    if (!n) return false;
    quietly(n->display, [&] { XUnmapWindow(n->display, n->window); });
    return true;
}

std::vector<Area> foreign_windows(SDL_Window* via, const std::vector<SDL_Window*>& ours) {
    std::vector<Area> found;
    auto n = native_of(via);
    if (!n) return found;
    std::vector<Window> mine;
    // SDL windows that are not on X11 give no native window and are simply not excluded.
    for (SDL_Window* w : ours)
        if (auto o = native_of(w)) mine.push_back(o->window);
    quietly(n->display, [&] {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // Lists the direct children of the root window, that is the top-level windows, in stacking
        // order from the bottom up; `found` keeps that order.
        if (!XQueryTree(n->display, DefaultRootWindow(n->display), &root, &parent, &children,
                        &count))
            return;
        for (unsigned int i = 0; i < count; ++i) {
            if (std::find(mine.begin(), mine.end(), children[i]) != mine.end()) continue;
            XWindowAttributes a;
            // IsViewable requires the window and all its ancestors to be mapped.
            if (!XGetWindowAttributes(n->display, children[i], &a) || a.map_state != IsViewable)
                continue;
            // Skips windows of at most one pixel in both directions. A 1 x 200 window is still
            // reported.
            if (a.width <= 1 && a.height <= 1) continue;
            // The position is relative to the parent, which here is the root, so it is in screen
            // coordinates.
            found.push_back(Area{a.x, a.y, a.width, a.height});
        }
        if (children) XFree(children);
    });
    return found;
}

bool has_focus(SDL_Window* window) {
    auto n = native_of(window);
    // Both lookups need X11. A focus held by a child of the window, or by a frame around it, does
    // not count.
    auto f = input_focus(window);
    return n && f && f->window == n->window;
}

void set_functions(SDL_Window* window, const Functions& f) {
    auto n = native_of(window);
    if (!n) return;
    // The Motif window manager hints: flags, functions, decorations,
    // input mode, status.
    enum : long { kFunctions = 1, kDecorations = 2 };
    enum : long { kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32 };
    enum : long {
        kBorder = 2,
        kResizeHandle = 4,
        kTitle = 8,
        kMenu = 16,
        kMinimizeButton = 32,
        kMaximizeButton = 64
    };
    // Moving is always allowed, and border, title and menu are always shown. Closing adds only a
    // function bit, since no decoration bit for it is set. With only `resize` set, the result is
    // functions 4|2 = 6 and decorations 2|8|16|4 = 30.
    long hints[5] = {kFunctions | kDecorations, kMove, kBorder | kTitle | kMenu, 0, 0};
    if (f.resize) {
        hints[1] |= kResize;
        hints[2] |= kResizeHandle;
    }
    if (f.minimize) {
        hints[1] |= kMinimize;
        hints[2] |= kMinimizeButton;
    }
    if (f.maximize) {
        hints[1] |= kMaximize;
        hints[2] |= kMaximizeButton;
    }
    if (f.close) hints[1] |= kClose;
    Atom atom = XInternAtom(n->display, "_MOTIF_WM_HINTS", False);
    // Some window managers keep the minimize button whatever the hints say,
    // but not on a dialog.
    Atom type = XInternAtom(n->display, "_NET_WM_WINDOW_TYPE", False);
    // A window offering neither minimize nor maximize is typed as a dialog, so that its frame
    // drops the minimize button.
    Atom kind = XInternAtom(
        n->display,
        f.minimize || f.maximize ? "_NET_WM_WINDOW_TYPE_NORMAL" : "_NET_WM_WINDOW_TYPE_DIALOG",
        False);
    quietly(n->display, [&] {
        // The property's type is the _MOTIF_WM_HINTS atom itself, with five 32-bit items in the
        // order of the comment above.
        XChangeProperty(n->display, n->window, atom, atom, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(hints), 5);
        XChangeProperty(n->display, n->window, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&kind), 1);
    });
}

}  // namespace backend::x11
