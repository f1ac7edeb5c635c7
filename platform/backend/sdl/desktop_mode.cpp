#include "platform/backend/sdl/desktop_mode.h"

#include <string_view>

namespace backend {

DesktopMode decide_desktop_mode(const char* frames_setting, std::optional<bool> wm_running) {
    DesktopMode m;
    bool no_wm = wm_running.has_value() && !*wm_running;
    m.manage_focus = no_wm;
    m.own_frames = no_wm || (frames_setting && std::string_view(frames_setting) == "own");
    return m;
}

}  // namespace backend
