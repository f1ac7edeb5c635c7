// The program's hold on the desktop's whole pointer while one of its windows
// has the mouse capture, as the capture of one screen took every press: a
// press outside the program's windows, which the desktop would give to
// another program (or to nothing), comes to the program as a press at its
// place on the screen. Only on X; elsewhere nothing is held.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include "platform/backend/input_event.h"

namespace backend {

class PointerGrab {
public:
    PointerGrab() = default;
    PointerGrab(const PointerGrab&) = delete;
    PointerGrab& operator=(const PointerGrab&) = delete;
    ~PointerGrab() { let_go(); }

    // Takes the pointer for `window`: presses in the program's own windows
    // still go to them; the others are reported to `window`. Answers false
    // when the desktop refused (or is no X display).
    bool start(SDL_Window* window);
    // Gives the pointer back; a button pressed outside and still down is
    // held until it goes up, so that its release comes to the program too.
    void stop();
    bool active() const { return display_ != nullptr; }
    // After each poll: takes the pointer again once a button went up (SDL
    // lets go the pointer of its own with the last button), or gives it back
    // when that was owed.
    void keep();

    // For X's own news of an event (SDL_SYSWMEVENT, asked for while the
    // pointer is held): a button of the mouse pressed or released outside
    // every window of the program, as input at its place on the screen.
    // Answers false for any other news.
    bool outside_button(const SDL_Event& ev, InputEvent* out);

private:
    void let_go();

    void* display_ = nullptr;
    SDL_Window* window_ = nullptr;
    unsigned long xwindow_ = 0;
    unsigned held_ = 0;      // X buttons pressed outside and still down
    bool stopping_ = false;  // stop() came while such a button was down
    bool released_ = false;  // a button went up since the pointer was taken
};

}  // namespace backend
