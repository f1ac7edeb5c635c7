// How the desktop screen meets the desktop it runs on: whether the layer
// draws the windows' captions and borders itself (own frames) or a window
// manager decorates them, and whether the layer gives the input focus itself
// (there is no window manager to do it).
//
// Own frames are chosen when no window manager runs, or by KY_FRAMES=own
// with one; KY_FRAMES=native keeps a window manager's decorations (and is
// the same as unset when none runs: without one nothing would draw them).
#pragma once

#include <optional>

#pragma GCC visibility push(default)

namespace backend {

struct DesktopMode {
    // Captions, borders and icons are the layer's own pixels in borderless
    // native windows; moving, sizing, minimizing and maximizing are the
    // layer's doing, not the window manager's.
    bool own_frames = false;
    // No window manager gives the focus: the screen puts it on the window the
    // layer activates, and windows shown without activation leave it alone.
    bool manage_focus = false;
    // Each pixel of the layer is shown as scale x scale pixels of the desktop
    // (nearest neighbour); the layer's screen is the desktop's divided by it.
    int scale = 1;
};

// The mode for a KY_FRAMES setting (nullptr: unset) and whether a window
// manager runs (nothing: unknown, as on a desktop that is not X11, where a
// compositor always decorates).
DesktopMode decide_desktop_mode(const char* frames_setting, std::optional<bool> wm_running);

// The scale for a KY_SCALE setting (nullptr or unusable: automatic), the
// display's horizontal dots per inch (0: unknown) and its size in pixels:
// automatically the DPI over 96, rounded, but never so large that the
// layer's screen would be smaller than 640 x 480; a setting of 1 to 8 is
// taken as it is.
int choose_scale(const char* scale_setting, float dpi, int width, int height);

}  // namespace backend

#pragma GCC visibility pop
