// What the desktop screen asks of the X server directly, where SDL has no
// call for it: whether a window manager runs, the input focus while none
// does, and which buttons a window manager's frame offers. Every call does
// nothing (or answers "unknown") when SDL's video is not on X11.
#pragma once

#include <SDL2/SDL_video.h>

#include <optional>
#include <vector>

#pragma GCC visibility push(default)

namespace backend::x11 {

// What one connection to the display DISPLAY names tells: whether a window
// manager runs on it (one that announces itself, _NET_SUPPORTING_WM_CHECK,
// or owns the screen's WM_Sn selection) and the horizontal dots per inch the
// X server tells for its screen (its size in pixels over its size in
// millimetres). Each is nothing when it cannot be told (no X display).
struct DisplayFacts {
    std::optional<bool> window_manager;
    std::optional<float> dpi;
};
DisplayFacts display_facts();

// The X input focus as the server holds it (its window and how it reverts).
struct Focus {
    unsigned long window = 0;
    int revert_to = 0;
};
// The focus now, asked on the connection of `via`.
std::optional<Focus> input_focus(SDL_Window* via);
// Puts the focus back where it was (a window gone meanwhile is ignored).
void restore_focus(SDL_Window* via, const Focus& f);
// Gives the input focus to a shown window; when that window goes, the focus
// falls back to the window under the pointer.
void give_focus(SDL_Window* window);
// True when the input focus is on `window`.
bool has_focus(SDL_Window* window);

// Shows (maps, on top) or hides (unmaps) a window without SDL, which, when
// no window manager runs, would give every window it shows the focus and
// then make up key releases and presses for the keys held as the focus
// moves. Answers false away from X11 (then SDL must do it).
bool map_window(SDL_Window* window);
bool unmap_window(SDL_Window* window);

// Asks a window manager not to give a window the focus when it is mapped
// (a user time of 0); its next input's time replaces it.
void map_without_focus(SDL_Window* window);

// The shown top-level windows of other programs on the display, as
// rectangles (x, y, width, height) of the screen; none away from X11.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};
std::vector<Area> foreign_windows(SDL_Window* via, const std::vector<SDL_Window*>& ours);

// The buttons and functions a window manager's frame should offer.
struct Functions {
    bool resize = false;
    bool minimize = false;
    bool maximize = false;
    bool close = false;
};
// Tells a window manager (through the Motif hints) what a decorated window
// may do; it shows only those buttons.
void set_functions(SDL_Window* window, const Functions& f);

}  // namespace backend::x11

#pragma GCC visibility pop
