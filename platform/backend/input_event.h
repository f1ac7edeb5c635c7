// One piece of raw input as a person makes it: a key goes down or up, a
// character arrives that no key of the layout makes, the mouse moves or a
// button goes down or up at a point of the screen. The backend and the robot
// feed these to the window manager's queue; GetMessage turns them into messages for
// the window that should hear them when they reach the head of the queue.
#pragma once

#include "win/user.h"

namespace backend {

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp };
    Kind kind = Kind::KeyDown;
    UINT vk = 0;     // KeyDown, KeyUp
    BYTE ch = 0;     // Char: a byte of the ANSI set
    int button = 0;  // ButtonDown, ButtonUp: 0 left, 1 right, 2 middle
    POINT pt{};      // mouse events: screen coordinates
    DWORD time = 0;  // when it happened (GetTickCount); 0: when queued
};

}  // namespace backend
