#include "platform/backend/sdl/sdl_screen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/backend/sdl/clipboard_text.h"
#include "platform/backend/sdl/compose_table.h"
#include "platform/backend/sdl/x11_desktop.h"
#include "platform/kernel/dos/temp_directory.h"

namespace backend {

namespace {

using Kind = InputEvent::Kind;

// The folder of the cut compose table: "x11" in the user's private
// temporary folder, or "" when it cannot be had.
std::string compose_folder() {
    std::string folder;
    if (kernel::private_temp_directory(folder) != 0) return {};
    folder += "/x11";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    return folder;
}

bool& running() {
    static bool flag = false;
    return flag;
}

InputEvent window_news(Kind kind, WindowId id) {
    InputEvent e;
    e.kind = kind;
    e.window = id;
    return e;
}

}  // namespace

std::unique_ptr<SdlScreen> SdlScreen::start(std::string* error) {
    if (running()) {
        if (error) *error = "the desktop screen is already running";
        return nullptr;
    }
    // The layer draws in software: no GPU path, for start-up time and speed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that brings a window forward is also a click, as the layer expects.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL's video start asks the session's message bus (screen saver, input
    // methods). Without a session bus the bus library would try to launch one
    // for this program: a fork and a search of PATH for its helper, a third
    // of the start-up time, for a bus no input method listens on. Where no
    // bus is named, the start names none that can be reached.
    const bool no_session_bus = std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr;
    if (no_session_bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // The input method opened by the video start reads the compose table
    // cut to the characters the platform can hold (see compose_table.h).
    std::optional<std::string> compose;
    if (std::string folder = compose_folder(); !folder.empty())
        compose = x11::ansi_compose_file(folder);
    if (compose) ::setenv("XCOMPOSEFILE", compose->c_str(), 1);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (compose) ::unsetenv("XCOMPOSEFILE");
    if (no_session_bus) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!started) {
        if (error) *error = std::string("the desktop's video cannot start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Rect bounds{0, 0, 1024, 768};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        bounds = SDL_Rect{0, 0, 1024, 768};
    x11::DisplayFacts facts;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) facts = x11::display_facts();
    DesktopMode mode = decide_desktop_mode(std::getenv("KY_FRAMES"), facts.window_manager);
    // SDL knows the DPI from the monitors; a virtual X server has none, but
    // tells a DPI of its own.
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) dpi = 0;
    if (dpi <= 0) dpi = facts.dpi.value_or(0);
    mode.scale = choose_scale(std::getenv("KY_SCALE"), dpi, bounds.w, bounds.h);
    running() = true;
    SDL_StartTextInput();
    return std::unique_ptr<SdlScreen>(
        new SdlScreen(bounds.w / mode.scale, bounds.h / mode.scale, mode));
}

SdlScreen::SdlScreen(int width, int height, DesktopMode mode)
    : width_(width),
      height_(height),
      mode_(mode),
      model_(width, height),
      translator_([this](Uint32 sdl_id) -> std::optional<EventTranslator::Place> {
          NativeWindow* w = find_sdl(sdl_id);
          if (!w) return std::nullopt;
          gdi::Rect c = w->content();
          return EventTranslator::Place{w->id(), w->x() + c.left, w->y() + c.top, mode_.scale};
      }),
      beeper_(std::make_unique<Beeper>()),
      cursors_(std::make_unique<CursorSet>()) {}

SdlScreen::~SdlScreen() {
    windows_.clear();
    cursors_.reset();
    beeper_.reset();
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    running() = false;
}

NativeWindow* SdlScreen::find(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

NativeWindow* SdlScreen::find_sdl(Uint32 sdl_id) const {
    SDL_Window* sw = SDL_GetWindowFromID(sdl_id);
    if (!sw) return nullptr;
    for (const auto& [id, w] : windows_)
        if (w->sdl() == sw) return w.get();
    return nullptr;
}

SDL_Window* SdlScreen::owner_of(const NativeWindow& w) const {
    NativeWindow* o = find(w.frame().owner);
    return o ? o->sdl() : nullptr;
}

void SdlScreen::add_window(WindowId id, const gdi::Surface* pixels) {
    model_.add_window(id, pixels);
    windows_[id] = std::make_unique<NativeWindow>(id, pixels, mode_);
    order_.push_back(id);
}

void SdlScreen::remove_window(WindowId id) {
    model_.remove_window(id);
    windows_.erase(id);
    std::erase(order_, id);
    if (raise_ == id) raise_ = 0;
    if (awaiting_ == id) awaiting_ = 0;
    if (last_active_ == id) last_active_ = 0;
}

void SdlScreen::place_window(WindowId id, int x, int y, bool visible) {
    model_.place_window(id, x, y, visible);
    NativeWindow* w = find(id);
    if (!w) return;
    w->set_focus_on_show(raise_ == id);
    w->place(x, y, visible, owner_of(*w));
}

void SdlScreen::set_z_order(const std::vector<WindowId>& topmost_first) {
    model_.set_z_order(topmost_first);
    std::vector<WindowId> rest;
    for (WindowId id : order_)
        if (std::find(topmost_first.begin(), topmost_first.end(), id) == topmost_first.end())
            rest.push_back(id);
    order_.clear();
    for (WindowId id : topmost_first)
        if (find(id)) order_.push_back(id);
    order_.insert(order_.end(), rest.begin(), rest.end());
}

void SdlScreen::damage(WindowId id, const gdi::Rect& r) {
    if (NativeWindow* w = find(id)) w->damage(r);
}

void SdlScreen::present() {
    last_upload_ = 0;
    for (auto& [id, w] : windows_)
        last_upload_ += w->present();
    if (raise_) {
        NativeWindow* w = find(raise_);
        if (!w) {
            raise_ = 0;
        } else if (mode_.manage_focus) {
            // Shown or not yet: the order and the focus are restored once it is.
            if (w->shown()) {
                focus_wanted_ = true;
                raise_ = 0;
            }
        } else if (w->raise()) {
            awaiting_ = raise_;
            raise_ = 0;
        }
    }
    if (focus_wanted_ && raise_ == 0) take_focus_back();
}

bool SdlScreen::focus_is_ours() const {
    for (const auto& [id, w] : windows_)
        if (w->sdl() && w->shown() && x11::has_focus(w->sdl())) return true;
    return false;
}

void SdlScreen::take_focus_back() {
    focus_wanted_ = false;
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        if (NativeWindow* w = find(*it); w && w->visible()) w->raise_only();
    if (NativeWindow* w = find(last_active_); w && w->visible()) w->give_focus();
}

WindowId SdlScreen::topmost_at(int x, int y) const {
    for (WindowId id : order_) {
        NativeWindow* w = find(id);
        if (!w || !w->visible() || !w->pixels()) continue;
        if (w->pixels()->bounds().offset(w->x(), w->y()).contains(x, y)) return id;
    }
    return 0;
}

void SdlScreen::window_event(const SDL_WindowEvent& e, std::vector<InputEvent>& out) {
    NativeWindow* w = find_sdl(e.windowID);
    if (!w) return;
    WindowId id = w->id();
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(window_news(Kind::WindowClose, id));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Own frames: the layer minimizes and maximizes by itself.
            if (mode_.own_frames) break;
            if (w->state() != WindowState::Minimized)
                out.push_back(window_news(Kind::WindowMinimize, id));
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (mode_.own_frames) break;
            if (w->state() != WindowState::Maximized)
                out.push_back(window_news(Kind::WindowMaximize, id));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            w->damage_all();
            if (w->state() != WindowState::Normal && !mode_.own_frames)
                out.push_back(window_news(Kind::WindowRestore, id));
            break;
        case SDL_WINDOWEVENT_MOVED: {
            if (w->frame().popup || w->state() == WindowState::Minimized) break;
            // Without a window manager only the layer moves its windows.
            if (mode_.manage_focus) break;
            if (e.data1 == w->native_x() && e.data2 == w->native_y()) break;
            w->note_native_move(e.data1, e.data2);
            gdi::Rect c = w->content();
            InputEvent m = window_news(Kind::WindowMove, id);
            m.pt = POINT{e.data1 / mode_.scale - c.left, e.data2 / mode_.scale - c.top};
            out.push_back(m);
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            w->damage_all();
            if (w->state() == WindowState::Minimized || !w->pixels()) break;
            if (mode_.manage_focus) break;
            if (e.data1 == w->native_width() && e.data2 == w->native_height()) break;
            w->note_native_size(e.data1, e.data2);
            gdi::Rect c = w->content();
            InputEvent s = window_news(Kind::WindowSize, id);
            s.width = e.data1 / mode_.scale + (w->pixels()->width() - c.width());
            s.height = e.data2 / mode_.scale + (w->pixels()->height() - c.height());
            out.push_back(s);
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            w->damage_all();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Without a window manager the focus moves only where the
            // screen or another program put it: never a person's choice.
            if (w->frame().popup || mode_.manage_focus) break;
            if (awaiting_ != 0) {
                // The focus news of a window the layer itself brought forward
                // ends the wait; older news of another window are stale.
                if (awaiting_ == id) awaiting_ = 0;
                break;
            }
            last_active_ = id;
            out.push_back(window_news(Kind::WindowActivate, id));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Without a window manager: the focus left for another program
            // (a person clicked its window), unless it is one of ours now.
            if (!mode_.manage_focus || w->frame().popup || focus_is_ours()) break;
            last_active_ = 0;
            out.push_back(window_news(Kind::WindowDeactivate, id));
            break;
        default:
            break;
    }
}

int SdlScreen::pump(std::vector<InputEvent>& out) {
    std::size_t before = out.size();
    SDL_PumpEvents();
    std::vector<SDL_Event> batch;
    // X's own news come while the pointer is held, each before SDL's event
    // for it; they are only good until the next poll, so they are read at
    // once and stand in the batch as marks: the index of a press outside the
    // program's windows, or -1.
    std::vector<InputEvent> outside;
    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) {
        if (e.type != SDL_SYSWMEVENT) {
            batch.push_back(e);
            continue;
        }
        SDL_Event mark{};
        mark.type = SDL_USEREVENT;
        mark.user.data1 = &outside;
        mark.user.code = -1;
        InputEvent press;
        if (grab_.outside_button(e, &press)) {
            // X tells the place on the desktop; the layer's screen is scaled.
            press.pt.x /= mode_.scale;
            press.pt.y /= mode_.scale;
            mark.user.code = static_cast<Sint32>(outside.size());
            outside.push_back(press);
        }
        batch.push_back(mark);
    }
    grab_.keep();
    // SDL's own event for a press outside (at a stale place, if any) is
    // left out: the mark stands for it.
    bool skip_button = false;
    std::vector<SDL_Event> run;
    int refused = 0;
    auto flush = [&] {
        refused += translator_.translate(run, out);
        run.clear();
    };
    for (const SDL_Event& ev : batch) {
        if (ev.type == SDL_USEREVENT && ev.user.data1 == &outside) {
            skip_button = ev.user.code >= 0;
            if (skip_button) {
                flush();
                out.push_back(outside[static_cast<std::size_t>(ev.user.code)]);
            }
            continue;
        }
        if (skip_button && (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP)) {
            skip_button = false;
            continue;
        }
        if (ev.type == SDL_WINDOWEVENT) {
            flush();
            window_event(ev.window, out);
            continue;
        }
        if (ev.type == SDL_MOUSEBUTTONDOWN) {
            flush();
            awaiting_ = 0;  // a person chose where to click
            if (NativeWindow* w = find_sdl(ev.button.windowID)) {
                gdi::Rect c = w->content();
                int x = w->x() + c.left + ev.button.x / mode_.scale;
                int y = w->y() + c.top + ev.button.y / mode_.scale;
                if (!w->frame().popup && topmost_at(x, y) != w->id())
                    out.push_back(window_news(Kind::WindowActivate, w->id()));
                if (!w->frame().popup && mode_.manage_focus) focus_wanted_ = true;
            }
        }
        run.push_back(ev);
    }
    flush();
    if (refused > 0) beep(MB_OK);
    // A maximized window takes the size the desktop gave it.
    for (const auto& [id, w] : windows_) {
        int cw = 0, ch = 0;
        if (!w->desktop_size_differs(&cw, &ch)) continue;
        bool told = false;
        for (std::size_t i = before; i < out.size(); ++i)
            told |= out[i].kind == Kind::WindowSize && out[i].window == id;
        if (told) continue;
        w->note_native_size(cw, ch);
        gdi::Rect c = w->content();
        InputEvent s = window_news(Kind::WindowSize, id);
        s.width = cw / mode_.scale + (w->pixels()->width() - c.width());
        s.height = ch / mode_.scale + (w->pixels()->height() - c.height());
        out.push_back(s);
    }
    return static_cast<int>(out.size() - before);
}

namespace {

// Whether SDL's video driver is one no person can make input on.
bool driver_without_input() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

int SdlScreen::pump_interval_ms() const {
    // Without a connection to wait on, the desktop is looked at every 10 ms.
    return driver_without_input() ? -1 : 10;
}

int SdlScreen::input_fd() const {
    if (x11_fd_ >= 0) return x11_fd_;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return -1;
    for (const auto& [id, w] : windows_) {
        if (!w->sdl()) continue;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(w->sdl(), &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
            x11_fd_ = XConnectionNumber(info.info.x11.display);
            break;
        }
    }
    return x11_fd_;
}

bool SdlScreen::pointer_position(int* x, int* y) const {
    // Only where the desktop's coordinates are the layer's: the window
    // manager's frames offset a window's pixels from its native place.
    if (!mode_.own_frames || driver_without_input()) return false;
    SDL_GetGlobalMouseState(x, y);
    *x /= mode_.scale;
    *y /= mode_.scale;
    return true;
}

std::vector<gdi::Rect> SdlScreen::foreign_windows() const {
    std::vector<gdi::Rect> out;
    std::vector<SDL_Window*> ours;
    SDL_Window* via = nullptr;
    for (const auto& [id, w] : windows_)
        if (w->sdl()) {
            ours.push_back(w->sdl());
            via = w->sdl();
        }
    for (const x11::Area& a : x11::foreign_windows(via, ours))
        out.push_back(gdi::Rect{a.x / mode_.scale, a.y / mode_.scale, (a.x + a.width) / mode_.scale,
                                (a.y + a.height) / mode_.scale});
    return out;
}

void SdlScreen::beep(UINT type) {
    beeps_.push_back(type);
    beeper_->beep(type);
}

void SdlScreen::set_frame(WindowId id, const NativeFrame& frame) {
    NativeWindow* w = find(id);
    if (!w) return;
    NativeWindow* o = find(frame.owner);
    w->set_frame(frame, o ? o->sdl() : nullptr);
}

void SdlScreen::set_title(WindowId id, std::string_view utf8) {
    if (NativeWindow* w = find(id)) w->set_title(utf8);
}

void SdlScreen::set_icon(WindowId id, const gdi::Icon& icon) {
    if (NativeWindow* w = find(id)) w->set_icon(icon);
}

void SdlScreen::set_state(WindowId id, WindowState state, bool activate) {
    NativeWindow* w = find(id);
    if (!w) return;
    w->set_state(state);
    if (activate && (state != WindowState::Minimized || mode_.own_frames) && id != last_active_) {
        raise_ = id;
        last_active_ = id;
    }
}

std::optional<std::string> SdlScreen::system_clipboard_get() {
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string ansi = clipboard_from_desktop(text);
    SDL_free(text);
    return ansi;
}

void SdlScreen::capture_pointer(bool all) {
    if (!all) {
        grab_.stop();
        return;
    }
    // Held for the window with the focus, else the one last active, else
    // any shown window; never a menu, which goes (and the hold with it)
    // while the capture lasts.
    SDL_Window* focus = SDL_GetKeyboardFocus();
    SDL_Window* holder = nullptr;
    for (const auto& [id, w] : windows_)
        if (focus && w->sdl() == focus && !w->frame().popup) holder = focus;
    if (!holder)
        if (NativeWindow* w = find(last_active_); w && w->visible()) holder = w->sdl();
    for (auto it = windows_.begin(); !holder && it != windows_.end(); ++it)
        if (it->second->visible() && !it->second->frame().popup) holder = it->second->sdl();
    grab_.start(holder);
}

bool SdlScreen::system_clipboard_set(std::string_view ansi) {
    return SDL_SetClipboardText(clipboard_to_desktop(ansi).c_str()) == 0;
}

gdi::Surface SdlScreen::native_pixels(WindowId id) const {
    NativeWindow* w = find(id);
    return w ? w->native_pixels() : gdi::Surface{};
}

std::vector<gdi::Rect> SdlScreen::pending(WindowId id) const {
    NativeWindow* w = find(id);
    return w ? w->pending() : std::vector<gdi::Rect>{};
}

SDL_Window* SdlScreen::native_window(WindowId id) const {
    NativeWindow* w = find(id);
    return w ? w->sdl() : nullptr;
}

}  // namespace backend
