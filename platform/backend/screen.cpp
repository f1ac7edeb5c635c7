/*
 * Holds the program's one screen in a function-local static and makes it on first use: the desktop
 * module when the environment asks for it and it starts, else a headless screen. Whenever a screen
 * is made or installed, the GDI display size is set from it.
 */
#include "platform/backend/screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backend/desktop_screen_module.h"
#include "platform/backend/headless_screen.h"
#include "platform/gdi/device_caps.h"

namespace backend {

namespace {

std::unique_ptr<Screen>& current() {
    static std::unique_ptr<Screen> s;
    return s;
}

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

}  // namespace

bool desktop_screen_wanted() {
    // An explicit KY_SCREEN_BACKEND wins: "sdl" picks the desktop, and any other non-empty value
    // picks the headless screen; after that, KY_TEST forces headless before a display is looked
    // for.
    const char* choice = std::getenv("KY_SCREEN_BACKEND");
    if (choice && std::string_view(choice) == "sdl") return true;
    if (choice && *choice) return false;
    if (set("KY_TEST")) return false;
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

namespace {

// Names SDL's video driver when the environment does not, so that SDL does
// not probe: the X server when there is one, else Wayland, else offscreen.
void choose_video_driver() {
    if (set("SDL_VIDEODRIVER")) return;
    const char* driver = set("DISPLAY") ? "x11" : set("WAYLAND_DISPLAY") ? "wayland" : "offscreen";
    // The 0 leaves a value set meanwhile untouched.
    setenv("SDL_VIDEODRIVER", driver, 0);
}

std::unique_ptr<Screen> make_default() {
    if (desktop_screen_wanted()) {
        choose_video_driver();
        std::string error;
        if (auto s = start_desktop_screen(&error)) return s;
        // A failed desktop start falls through to the headless screen below.
        std::fprintf(stderr, "%s; the windows are shown on no screen.\n", error.c_str());
    }
    gdi::Point size = screen_size_from_environment();
    return std::make_unique<HeadlessScreen>(size.x, size.y);
}

}  // namespace

Screen& screen() {
    auto& s = current();
    if (!s) {
        s = make_default();
        gdi::set_display_size(s->width(), s->height());
    }
    return *s;
}

void start_desktop_screen_early() {
    if (!current() && desktop_screen_wanted()) screen();
}

void set_screen(std::unique_ptr<Screen> s) {
    if (!s) return;
    gdi::set_display_size(s->width(), s->height());
    current() = std::move(s);
}

}  // namespace backend
