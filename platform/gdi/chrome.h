// Three-dimensional chrome in the style of the period, for the window
// manager and the controls: bevels and push-button bodies drawn on a DC in
// its logical coordinates, inside its clip.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

namespace gdi {

struct ChromeColors {
    COLORREF face = RGB(192, 192, 192);       // button face
    COLORREF highlight = RGB(255, 255, 255);  // lit edges
    COLORREF shadow = RGB(128, 128, 128);     // shaded edges
    COLORREF frame = RGB(0, 0, 0);            // outer frame
};

// Draws a bevel `thickness` pixels deep just inside `rect`: `light` on the
// top and left edges, `dark` on the bottom and right (swap them for a sunken
// look). The inside is left alone. Answers false for a bad DC.
bool draw_bevel(HDC hdc, const RECT& rect, COLORREF light, COLORREF dark, int thickness);

// Draws a push button filling `rect`: a one-pixel frame with its corner
// pixels left out (two pixels thick for the default button), the face, and a
// raised bevel (lit one pixel, shaded two) or, when `pressed`, a one-pixel
// shadow along the top and left only. Answers the rectangle left for the
// label (already shifted down and right by one pixel when pressed), or an
// empty rectangle for a bad DC.
RECT draw_push_button(HDC hdc, const RECT& rect, const ChromeColors& colors, bool pressed,
                      bool is_default);

}  // namespace gdi

#pragma GCC visibility pop
