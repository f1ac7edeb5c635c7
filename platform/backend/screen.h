// The backend interface: what the window manager needs from whatever shows its
// windows (the headless screen, or the SDL screen on a display).
//
// The window manager draws every top-level window, frame included, into a
// surface of its own and tells the screen where each one is, whether it is
// shown, and their order. The screen composes them over the desktop
// background, tells what changed to a real display if it has one, and answers
// the input a person makes. All calls come from the program's one thread.
//
//   add_window / remove_window   a top-level window comes or goes; the screen
//                                keeps a pointer to its surface, which the
//                                window manager resizes in place
//   place_window                 its top-left corner on the screen and whether
//                                it is shown (its size is the surface's)
//   set_z_order                  the shown order, topmost first
//   damage                       pixels of a window changed (present soon)
//   present                      bring the display up to date now
//   pump / input_fd              input that a person made
//   capture                      the composed screen, as a person sees it
//   beep                         MessageBeep
//
// A screen that shows each top-level window as a native window of a desktop
// also hears, through defaults that do nothing elsewhere:
//   set_frame                    which part of the window native decorations
//                                replace, and how the window behaves
//   set_title / set_icon         the window's text and its class icon
//   set_state                    minimized, maximized or normal; activation
//   set_cursor                   the mouse cursor's shape (SetCursor)
//   system_clipboard_get / _set  the desktop's clipboard text
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/input_event.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"
#include "win/types.h"

#pragma GCC visibility push(default)

namespace backend {

// How a native window system should frame a top-level window.
struct NativeFrame {
    // The part of the window's pixels (window coordinates) shown inside native
    // decorations, which stand in for the window's own caption and borders;
    // empty: the whole window, in a borderless native window.
    gdi::Rect content;
    bool resizable = false;  // a sizing border
    bool popup = false;      // a menu or drop-down list: no taskbar entry, no focus
    WindowId owner = 0;      // the window it stays above (0: none)
    // The buttons a window manager's frame offers, as the window's styles
    // and system menu allow (a close button only where the menu has Close).
    bool minimize_box = false;
    bool maximize_box = false;
    bool close_box = false;
};

enum class WindowState { Normal, Minimized, Maximized };

enum class PointerShape {
    Arrow,
    Wait,
    IBeam,
    Cross,
    UpArrow,
    SizeAll,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS
};

class Screen {
public:
    virtual ~Screen() = default;

    // The screen's size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Starts showing a window's pixels (hidden until placed). `pixels` must stay
    // valid until remove_window.
    virtual void add_window(WindowId id, const gdi::Surface* pixels) = 0;
    // Forgets a window; unknown ids are ignored.
    virtual void remove_window(WindowId id) = 0;
    // Puts a window's top-left corner at (x, y) on the screen, shown or hidden.
    virtual void place_window(WindowId id, int x, int y, bool visible) = 0;
    // Orders the windows, topmost first; windows not named keep their place below.
    virtual void set_z_order(const std::vector<WindowId>& topmost_first) = 0;
    // Pixels of `r` (window coordinates) of a window changed.
    virtual void damage(WindowId id, const gdi::Rect& r) = 0;
    // The colour behind all windows (XRGB).
    virtual void set_background(std::uint32_t xrgb) = 0;
    // Brings a real display up to date; nothing for a headless screen.
    virtual void present() = 0;

    // Moves the input that is waiting into `out`; answers the number added.
    virtual int pump(std::vector<InputEvent>& out) = 0;
    // A descriptor that becomes readable when input may be waiting, or -1 when
    // the screen makes input only when pumped (then pump is called before
    // every wait).
    virtual int input_fd() const { return -1; }
    // How often to pump while waiting when there is no input_fd (milliseconds),
    // or -1 when the screen makes no input of its own (headless).
    virtual int pump_interval_ms() const { return -1; }

    // Answers the composed pixels of `area` (screen coordinates) as shown now:
    // the background and every shown window, bottom to top.
    virtual gdi::Surface capture(const gdi::Rect& area) const = 0;

    // Sounds (or, headless, records) a beep of the MessageBeep kind `type`.
    virtual void beep(UINT type) = 0;

    // Tells how a window is framed (before it is first placed, and on change).
    virtual void set_frame(WindowId, const NativeFrame&) {}
    // Gives a window its title (UTF-8).
    virtual void set_title(WindowId, std::string_view /*utf8*/) {}
    // Gives a window its icon.
    virtual void set_icon(WindowId, const gdi::Icon&) {}
    // Tells a shown window's state; `activate`: it takes the focus too.
    virtual void set_state(WindowId, WindowState, bool /*activate*/) {}
    // Where the mouse pointer is on the screen now (not where the input
    // waiting in the queue found it); false when the screen cannot tell.
    virtual bool pointer_position(int* /*x*/, int* /*y*/) const { return false; }
    // The shown windows of other programs on the screen (where the screen
    // can tell), so that icons go to free places.
    virtual std::vector<gdi::Rect> foreign_windows() const { return {}; }
    // True when the layer's own captions, borders and icons show on the
    // desktop in borderless native windows, rather than a window manager's.
    virtual bool own_frames() const { return false; }
    // Shows the mouse cursor in `shape`, or hides it.
    virtual void set_cursor(PointerShape, bool /*visible*/) {}
    // Takes all the desktop's pointer input, also where no window of the
    // program is (while a window has the mouse capture), or gives it back.
    virtual void capture_pointer(bool /*all*/) {}

    // Answers the desktop clipboard's text in the ANSI set (Windows-1252) with
    // CR LF line ends, or nothing when there is no desktop clipboard or no
    // text on it. Characters the set cannot hold become '?'.
    virtual std::optional<std::string> system_clipboard_get() { return std::nullopt; }
    // Puts ANSI text with CR LF line ends on the desktop clipboard (as UTF-8
    // with LF); answers false when there is no desktop clipboard or it failed.
    virtual bool system_clipboard_set(std::string_view /*ansi*/) { return false; }
};

// The program's screen: the one installed with set_screen, else one made on
// first use: the desktop screen when KY_SCREEN_BACKEND=sdl, or when that is
// unset, KY_TEST is unset and a display is there (DISPLAY or WAYLAND_DISPLAY);
// else (and when the desktop screen cannot start) a headless screen of
// KY_SCREEN=WIDTHxHEIGHT, default 1024x768.
Screen& screen();
// Whether screen() makes the desktop screen, by the environment as above.
bool desktop_screen_wanted();
// Starts the screen now when screen() would make the desktop screen and no
// screen is there yet (a program that shows windows starts it early, beside
// other start-up work); otherwise does nothing.
void start_desktop_screen_early();
// Installs the screen the program shows its windows on (before any window).
void set_screen(std::unique_ptr<Screen> s);

}  // namespace backend

#pragma GCC visibility pop
