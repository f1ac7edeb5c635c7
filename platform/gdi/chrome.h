// Window chrome in the style of the period, for the window manager, menus and
// the controls: solid fills and outlines, the small arrows of scroll bars,
// caption buttons and menus, the caption's boxes, bevels and push-button
// bodies, drawn on a DC in its logical coordinates, inside its clip.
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

// Fills `rect` with one colour (nothing for an empty rectangle).
void fill_solid(HDC hdc, const RECT& rect, COLORREF color);
// Draws the one-pixel edge just inside `rect` (nothing for an empty one).
void draw_outline(HDC hdc, const RECT& rect, COLORREF color);

enum class Arrow { up, down, left, right };
// A small solid arrow: four rows (or columns) widening from a one-pixel tip
// at `tip` to a seven-pixel base, pointing `way`.
void draw_arrow(HDC hdc, POINT tip, Arrow way, COLORREF color);
// The same arrow centred in `box`, moved `dy` pixels down.
void draw_arrow_in(HDC hdc, const RECT& box, Arrow way, COLORREF color, int dy = 0);
// A scroll bar's arrow box: the face, an outline in `colors.frame`, and the
// arrow in `ink`.
void draw_arrow_box(HDC hdc, const RECT& box, Arrow way, const ChromeColors& colors, COLORREF ink);

// The caption's buttons: the face with a line in `colors.frame` down the
// left edge, and an arrow in `ink` down (minimize), up (maximize) or both
// (restore).
enum class SizeButton { minimize, maximize, restore };
void draw_size_button(HDC hdc, const RECT& box, SizeButton kind, const ChromeColors& colors,
                      COLORREF ink);
// The system menu box: the face with a line in `colors.frame` down the right
// edge, and a bar across its middle (`colors.highlight`, outlined in
// `colors.frame`) `inset` pixels in from the left and one more from the right.
void draw_system_box(HDC hdc, const RECT& box, int inset, const ChromeColors& colors);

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
