// The US keyboard layout: which character a key makes with Shift, Ctrl and
// Caps Lock, and which key (and Shift) makes a character.
#pragma once

#include <optional>

#include "win/user.h"

namespace user {

// Answers the ANSI character of `vk` (0 when it makes none).
BYTE char_for_key(UINT vk, bool shift, bool ctrl, bool caps);

struct KeyStroke {
    UINT vk;
    bool shift;
};
// Answers the key that types `ch` on this layout, or nothing when no key does.
std::optional<KeyStroke> key_for_char(BYTE ch);

}  // namespace user
