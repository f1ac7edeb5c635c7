// The caret: one per program, owned by a window; headless it is state only
// (where it is, how big, whether shown) for the robot and the controls.
#pragma once

#include "win/user.h"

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
// Destroys the caret when `hwnd` owns it (the window is going away).
void destroy_caret_of(HWND hwnd);

}  // namespace user
