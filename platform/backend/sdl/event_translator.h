// Turns the desktop's keyboard, text and mouse events (a batch, in the order
// SDL delivered them) into the layer's raw input:
//  - a key becomes KeyDown/KeyUp with the original's virtual key, scan code
//    and extended flag;
//  - the text a key types comes after it as Char events in the ANSI set, and
//    the key is marked so that TranslateMessage does not type it again; with
//    Alt, when the text is just the key's own character, the key alone goes,
//    for the menus' mnemonics (other text is AltGr's choice and typed); a
//    printable key that types nothing (a dead key) types nothing here either;
//  - a character the ANSI set cannot hold is refused (counted, left out);
//  - mouse motion and buttons become screen points of the layer, with the
//    desktop's click count; a vertical wheel turn becomes Wheel, WHEEL_DELTA
//    a notch, positive away from the user.
#pragma once

#include <SDL2/SDL_events.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/backend/input_event.h"

#pragma GCC visibility push(default)

namespace backend {

class EventTranslator {
public:
    // Where a native window's content lies on the layer's screen, and how
    // many desktop pixels show one of the layer's (a point is divided by it).
    struct Place {
        WindowId id = 0;
        int x = 0;
        int y = 0;
        int scale = 1;
    };
    // Answers the place of the native window with SDL's id, or nothing.
    using Finder = std::function<std::optional<Place>(Uint32 sdl_window_id)>;

    explicit EventTranslator(Finder find) : find_(std::move(find)) {}

    // Appends the input of `batch` to `out`; answers the number of typed
    // characters refused. Events of other kinds are left alone.
    int translate(const std::vector<SDL_Event>& batch, std::vector<InputEvent>& out) const;

private:
    int add_text(const char* utf8, std::vector<InputEvent>& out) const;

    Finder find_;
};

}  // namespace backend

#pragma GCC visibility pop
