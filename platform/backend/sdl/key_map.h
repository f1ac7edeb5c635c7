// Which key of the original keyboard an SDL key is: its virtual-key code, its
// scan code (the PC keyboard's first set) and whether it is one of the
// extended (grey) keys.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "win/types.h"

namespace backend {

struct KeyCode {
    UINT vk = 0;  // 0: a key the original keyboard does not have
    BYTE scan = 0;
    bool extended = false;
};

// Answers the key for SDL's layout-dependent `sym` and position `code`.
// Letters follow the layout (so Ctrl+Z is where the Z is printed); every
// other key follows its position. `num_lock`: the keypad types digits.
// AltGr is no key of its own (0).
KeyCode key_for(SDL_Keycode sym, SDL_Scancode code, bool num_lock);

}  // namespace backend
