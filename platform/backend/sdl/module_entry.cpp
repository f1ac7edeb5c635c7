// The entry point through which the backend starts the desktop screen after
// loading this module.
#include "platform/backend/desktop_screen_module.h"
#include "platform/backend/sdl/sdl_screen.h"

extern "C" __attribute__((visibility("default"))) backend::Screen* ky_start_desktop_screen(
    std::string* error) {
    return backend::SdlScreen::start(error).release();
}

// The entry point's type is the one the backend calls it through.
static_assert(std::is_same_v<decltype(&ky_start_desktop_screen), backend::StartDesktopScreen>);
