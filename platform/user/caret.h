// The caret: one per program, owned by a window. While shown it is drawn as
// its rectangle inverted in the owner's client area (and inverted back before
// it hides, moves, changes or goes). It blinks only on a screen that a person
// watches; headless it stays steadily on, so pictures are the same every run.
#pragma once

#include "win/user.h"

#pragma GCC visibility push(default)

namespace user {

struct CaretState {
    HWND owner = 0;
    int width = 0;
    int height = 0;
    POINT pos{};
    int hide_count = 1;  // shown when 0; a new caret starts hidden
    UINT blink_ms = 500;
};

// The program's caret.
CaretState& caret();
// BeginPaint and EndPaint hide and show the caret of the window being painted.
void hide_caret_for_paint(HWND hwnd);
void show_caret_after_paint(HWND hwnd);
// Turns the shown caret on or off when its blink time has passed at `now`.
// Answers the milliseconds until it next should, or -1 when it does not
// blink (hidden, no caret, or the headless screen). The message loop calls
// this before it sleeps.
long blink_caret(DWORD now);
// Destroys the caret when `hwnd` owns it (the window is going away).
void destroy_caret_of(HWND hwnd);

}  // namespace user

#pragma GCC visibility pop
