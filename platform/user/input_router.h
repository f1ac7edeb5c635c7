// Turns raw input into the messages a window hears, with the 16-bit packing:
// keys go to the focus window (or, with no focus, to the active window as
// WM_SYS* messages), Alt combinations and F10 become WM_SYSKEYDOWN/UP; mouse
// events go to the capture window or the enabled window under the point,
// after WM_NCHITTEST, WM_MOUSEACTIVATE (activating the window clicked) and
// WM_SETCURSOR; a second click soon after on the same spot of a CS_DBLCLKS
// window is a double click. The news of native window decorations become
// WM_SYSCOMMAND (close, minimize, maximize, restore), moves and sizes
// (WM_MOVE, WM_SIZE) and activation.
#pragma once

#include "platform/backend/input_event.h"
#include "win/user.h"

namespace user {

// Makes the message for `event`. Without `commit` nothing is changed (used to
// see where the input would go); with it the key state, activation and
// double-click tracking are updated and the hit-test, activation and cursor
// messages are sent. Answers false when the event makes no message (a click on
// a disabled window, an eaten activation click, a key with no window).
bool route_input(const backend::InputEvent& event, bool commit, MSG* out);

// Takes the rest of the stroke of `vk`, a key that went down and was used up
// whole (by the menu loop): the characters that come with it as Char input,
// its repeats and its release reach no window. Nothing when it is not down.
void eat_rest_of_key(UINT vk);

// The virtual key that went down last (0 before any).
UINT last_key_down();

// True when the last press of `vk` brought its character along as Char input
// (so TranslateMessage makes none).
bool no_char_for(UINT vk);

// The key state table (GetKeyState): bit 0x80 down, bit 0x01 toggled.
BYTE key_state(UINT vk);
// The MK_* flags of the buttons and Shift/Ctrl now down.
WPARAM mouse_key_flags();
// The cursor's position on the screen (the last mouse input).
POINT cursor_pos();
void set_cursor_pos(POINT pt);

}  // namespace user
