/*
 * Walks an SDL event batch in order and turns key, text, mouse and wheel events into InputEvents.
 * A key-down is paired with an SDL_TEXTINPUT directly after it, so that text counts as the key's.
 * The Finder given at construction maps SDL window ids to a place and scale; mouse events for
 * windows it does not know are dropped. Text goes through typed_text, and its refused counts are
 * summed and returned.
 */
#include "platform/backend/sdl/event_translator.h"

#include <cctype>

#include "platform/backend/sdl/key_map.h"
#include "platform/backend/sdl/typed_text.h"

namespace backend {

namespace {

using Kind = InputEvent::Kind;

// Keys that type a visible character on every layout.
bool types_visible(UINT vk) {
    // Covers letters, digits, space, the keypad's digits and operators (not VK_SEPARATOR), and the
    // OEM punctuation keys. A key outside this set that brings no text keeps makes_char, so Enter
    // or Escape still yield their character.
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE ||
           (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE && vk != VK_SEPARATOR) ||
           (vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_7);
}

// True when `text` is just what the key with keycode `sym` types by itself
// (in either case): Alt held with it is a menu key, not a character chooser.
bool types_itself(const char* text, SDL_Keycode sym) {
    // Only a single byte can match. The empty text, multi-byte UTF-8 text and keycodes outside
    // 1..0x7F never count. For example, Alt+F typing "f" with sym 'f' is true, while AltGr+Q
    // typing "@" is false.
    if (!text[0] || text[1] || sym <= 0 || sym > 0x7F) return false;
    return std::tolower(static_cast<unsigned char>(text[0])) == std::tolower(static_cast<int>(sym));
}

// Only the left, right and middle buttons map, to 0, 1 and 2. The -1 makes the caller drop X1, X2
// and others.
int button_of(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Each byte of the ANSI string becomes one Char event, in order. The BYTE cast keeps bytes above
// 0x7F as values 128..255.
int EventTranslator::add_text(const char* utf8, std::vector<InputEvent>& out) const {
    TypedText t = typed_text(utf8);
    for (char c : t.ansi) {
        InputEvent e;
        e.kind = Kind::Char;
        e.ch = static_cast<BYTE>(c);
        out.push_back(e);
    }
    return t.refused;
}

int EventTranslator::translate(const std::vector<SDL_Event>& batch,
                               std::vector<InputEvent>& out) const {
    int refused = 0;
    // An index loop, because a key-down may consume the text event after it by advancing i.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const SDL_Event& ev = batch[i];
        switch (ev.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keysym& ks = ev.key.keysym;
                // The num-lock state decides whether keypad keys map to digits or to navigation
                // keys.
                KeyCode k = key_for(ks.sym, ks.scancode, (ks.mod & KMOD_NUM) != 0);
                if (k.vk == 0) break;  // a following text still arrives as characters
                InputEvent e;
                e.kind = ev.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
                e.vk = k.vk;
                e.scan = k.scan;
                e.extended = k.extended;
                // Key-ups never take text and go out as they are.
                if (ev.type == SDL_KEYUP) {
                    out.push_back(e);
                    break;
                }
                bool alt = (ks.mod & KMOD_ALT) != 0;
                bool ctrl = (ks.mod & KMOD_CTRL) != 0;
                // Only the directly following event counts. Text with another event in between
                // arrives later through the SDL_TEXTINPUT case, attached to no key.
                bool text_follows = i + 1 < batch.size() && batch[i + 1].type == SDL_TEXTINPUT;
                // With Ctrl also held, the text is taken as typed instead. In the Alt branch the
                // text event is skipped, and the key keeps InputEvent's default makes_char.
                if (text_follows && alt && !ctrl && types_itself(batch[i + 1].text.text, ks.sym)) {
                    out.push_back(e);  // Alt+key: the layer makes the system character
                    ++i;
                } else if (text_follows) {
                    e.makes_char = false;
                    out.push_back(e);
                    ++i;
                    // The key goes out before its characters, and refused characters only add to
                    // the count.
                    refused += add_text(batch[i].text.text, out);
                } else {
                    e.makes_char = ctrl || alt || !types_visible(k.vk);
                    out.push_back(e);
                }
                break;
            }
            case SDL_TEXTINPUT:
                refused += add_text(ev.text.text, out);
                break;
            case SDL_MOUSEMOTION: {
                auto at = find_(ev.motion.windowID);
                if (!at || ev.motion.which == SDL_TOUCH_MOUSEID) break;
                InputEvent e;
                e.kind = Kind::MouseMove;
                // Desktop coordinates are divided by the window's scale, then offset by its place.
                // Integer division truncates: x 7 at scale 2 with place x 100 gives 103.
                // Touch-synthesized motion is dropped.
                e.pt = POINT{at->x + ev.motion.x / at->scale, at->y + ev.motion.y / at->scale};
                out.push_back(e);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                auto at = find_(ev.button.windowID);
                int b = button_of(ev.button.button);
                if (!at || b < 0) break;
                InputEvent e;
                e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonDown : Kind::ButtonUp;
                e.button = b;
                e.pt = POINT{at->x + ev.button.x / at->scale, at->y + ev.button.y / at->scale};
                // Only a button-down carries the click count; a button-up keeps InputEvent's
                // default.
                if (ev.type == SDL_MOUSEBUTTONDOWN) e.clicks = ev.button.clicks;
                out.push_back(e);
                break;
            }
            case SDL_MOUSEWHEEL: {
                auto at = find_(ev.wheel.windowID);
                // Only vertical turns count; a horizontal-only scroll (y == 0) is dropped.
                if (!at || ev.wheel.which == SDL_TOUCH_MOUSEID || ev.wheel.y == 0) break;
                InputEvent e;
                e.kind = Kind::Wheel;
                int notches =
                    ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
                // A flipped direction is negated, so positive stays away from the user. For
                // example, y = -2 unflipped gives -2 * WHEEL_DELTA.
                e.wheel = notches * WHEEL_DELTA;
                e.pt =
                    POINT{at->x + ev.wheel.mouseX / at->scale, at->y + ev.wheel.mouseY / at->scale};
                out.push_back(e);
                break;
            }
            default:
                break;
        }
    }
    return refused;
}

}  // namespace backend
