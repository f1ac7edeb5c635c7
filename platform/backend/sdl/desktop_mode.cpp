/*
 * Decides how the desktop screen meets its desktop: whether the layer frames its windows and gives
 * the focus itself, and how many desktop pixels show one layer pixel. The inputs are the raw
 * settings and what is known of the window manager and the display.
 */
#include "platform/backend/sdl/desktop_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace backend {

DesktopMode decide_desktop_mode(const char* frames_setting, std::optional<bool> wm_running) {
    DesktopMode m;
    // An unknown answer (nullopt) counts as a window manager running, so only a definite "none"
    // turns on focus management and own frames.
    bool no_wm = wm_running.has_value() && !*wm_running;
    m.manage_focus = no_wm;
    m.own_frames = no_wm || (frames_setting && std::string_view(frames_setting) == "own");
    return m;
}

}  // namespace backend

namespace backend {

int choose_scale(const char* scale_setting, float dpi, int width, int height) {
    if (scale_setting && *scale_setting) {
        char* end = nullptr;
        long v = std::strtol(scale_setting, &end, 10);
        // Only a whole decimal number from 1 to 8 with nothing after it is taken; "2x", "0" or "9"
        // fall through to the automatic choice.
        if (end && *end == '\0' && v >= 1 && v <= 8) return static_cast<int>(v);
    }
    int by_dpi = dpi > 0 ? static_cast<int>(std::lround(dpi / 96.0f)) : 1;
    int room = std::min(width / 640, height / 480);
    // For example, 192 DPI on 1920 x 1080 gives by_dpi 2 and room min(3, 2) = 2, so the scale is
    // 2. At 1280 x 720 the room is min(2, 1) = 1, so the scale is 1.
    return std::clamp(by_dpi, 1, std::max(1, room));
}

}  // namespace backend
