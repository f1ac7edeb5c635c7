// One piece of raw input as a person makes it: a key goes down or up, a
// character arrives that no key of the layout makes, the mouse moves, a
// button goes down or up or the wheel turns at a point of the screen; or a person works a native
// window's decorations (close, minimize, maximize, restore, move, size) or
// gives a native window the focus. The backend and the robot feed these to the
// window manager's queue; GetMessage turns them into messages for the window
// that should hear them when they reach the head of the queue.
#pragma once

#include <cstdint>

#include "win/user.h"

#pragma GCC visibility push(default)

namespace backend {

// A top-level window as the screen knows it: the window manager's handle.
using WindowId = std::uint32_t;

struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        Char,
        MouseMove,
        ButtonDown,
        ButtonUp,
        Wheel,  // the wheel turned `wheel` (WHEEL_DELTA a notch) with the pointer at `pt`
        // The native decorations of `window`:
        WindowClose,     // the close box
        WindowMinimize,  // minimized
        WindowMaximize,  // maximized
        WindowRestore,   // back from minimized or maximized
        WindowMove,      // the window's top-left is now `pt`
        WindowSize,      // the whole window is now `width` x `height`
        WindowActivate,  // the window system gave the window the focus
        // The focus went to another program's window: the program is no
        // longer the active one (`window`: the window that lost it).
        WindowDeactivate,
    };
    Kind kind = Kind::KeyDown;
    UINT vk = 0;            // KeyDown, KeyUp
    BYTE scan = 0;          // KeyDown, KeyUp: the keyboard's scan code (0: none known)
    bool extended = false;  // KeyDown, KeyUp: a key of the extended set (grey keys)
    // KeyDown: false when the character the key types comes as Char events of
    // its own (another layout, a dead key), so TranslateMessage makes none.
    bool makes_char = true;
    BYTE ch = 0;     // Char: a byte of the ANSI set
    int button = 0;  // ButtonDown, ButtonUp: 0 left, 1 right, 2 middle
    // ButtonDown: the desktop's count of quick clicks on one spot (2: a double
    // click); 0 when the desktop does not count (the layer then times them).
    int clicks = 0;
    int wheel = 0;        // Wheel: the turn, positive away from the user
    POINT pt{};           // mouse events: screen coordinates; WindowMove: top-left
    int width = 0;        // WindowSize
    int height = 0;       // WindowSize
    WindowId window = 0;  // Window* events
    DWORD time = 0;       // when it happened (GetTickCount); 0: when queued
};

}  // namespace backend

#pragma GCC visibility pop
