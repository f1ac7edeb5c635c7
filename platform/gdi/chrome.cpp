/*
 * Draws window chrome on a DC. fill_solid, draw_outline and the arrow, box and caption-button
 * helpers work through the public calls CreateSolidBrush, FillRect and DeleteObject, making and
 * deleting one brush per rectangle. draw_bevel and draw_push_button instead look up the
 * DeviceContext and fill through a Painter after turning logical rectangles into surface pixels.
 * Arrows are stacks of rows from draw_arrow, and the composite pieces layer fills, outlines and
 * centred arrows in order, so later fills cover earlier ones.
 */
#include "platform/gdi/chrome.h"

#include <algorithm>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/painter.h"
#include "win/gdi.h"

namespace gdi {

namespace {

// Fills the logical rectangle (l, t, r, b) of `dc` with one colour.
void fill(DeviceContext& dc, Painter& p, int l, int t, int r, int b, COLORREF c) {
    // The logical rectangle is converted to surface pixels before the fill, and the colour is
    // turned into the Painter's XRGB form.
    p.fill(dc.to_surface(Rect{l, t, r, b}), to_xrgb(c));
}

void bevel(DeviceContext& dc, Painter& p, const RECT& r, COLORREF light, COLORREF dark,
           int thickness) {
    // Ring i is inset i pixels on every side. Drawing stops once a ring is under two pixels wide
    // or tall, so a 10x10 rectangle with thickness 5 draws rings of 10, 8, 6 and 4 pixels and
    // skips the fifth, which would be 2 wide.
    for (int i = 0; i < thickness; ++i) {
        int l = r.left + i, t = r.top + i, rr = r.right - i, b = r.bottom - i;
        if (rr - l < 2 || b - t < 2) break;
        // The top strip stops one pixel short of the right edge and the left strip skips the
        // bottom row, so `light` owns only the top-left corner and `dark` owns the other three.
        fill(dc, p, l, t, rr - 1, t + 1, light);     // top
        fill(dc, p, l, t + 1, l + 1, b - 1, light);  // left
        fill(dc, p, l, b - 1, rr, b, dark);          // bottom
        fill(dc, p, rr - 1, t, rr, b - 1, dark);     // right
    }
}

}  // namespace

void fill_solid(HDC hdc, const RECT& rect, COLORREF color) {
    // An empty or inverted rectangle returns before any brush is created.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    HBRUSH b = CreateSolidBrush(color);
    FillRect(hdc, &rect, b);
    DeleteObject(b);
}

void draw_outline(HDC hdc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // Four one-pixel strips whose ends overlap at the corners.
    fill_solid(hdc, {r.left, r.top, r.right, r.top + 1}, color);
    fill_solid(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
    fill_solid(hdc, {r.left, r.top, r.left + 1, r.bottom}, color);
    fill_solid(hdc, {r.right - 1, r.top, r.right, r.bottom}, color);
}

void draw_arrow(HDC hdc, POINT tip, Arrow way, COLORREF color) {
    const int x = tip.x;
    const int y = tip.y;
    // Row i spans 2i+1 pixels (1, 3, 5, 7) centred on the tip. Up moves the rows downward from the
    // tip, down moves them upward, and left and right do the same with columns.
    for (int i = 0; i < 4; ++i) {
        switch (way) {
            case Arrow::up:
                fill_solid(hdc, {x - i, y + i, x + i + 1, y + i + 1}, color);
                break;
            case Arrow::down:
                fill_solid(hdc, {x - i, y - i, x + i + 1, y - i + 1}, color);
                break;
            case Arrow::left:
                fill_solid(hdc, {x + i, y - i, x + i + 1, y + i + 1}, color);
                break;
            case Arrow::right:
                fill_solid(hdc, {x - i, y - i, x - i + 1, y + i + 1}, color);
                break;
        }
    }
}

void draw_arrow_in(HDC hdc, const RECT& box, Arrow way, COLORREF color, int dy) {
    // Integer halves, so a box from 0 to 16 centres at 8, and one from 0 to 15 centres at 7.
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2 + dy;
    // The arrow's four rows straddle the centre: two before it, one after.
    POINT tip{cx, cy};
    // For up the rows run from cy-2 (the tip) to cy+1 (the base). For down the tip sits at cy+1
    // and the base at cy-2.
    if (way == Arrow::up) tip.y = cy - 2;
    if (way == Arrow::down) tip.y = cy + 1;
    if (way == Arrow::left) tip.x = cx - 2;
    if (way == Arrow::right) tip.x = cx + 1;
    draw_arrow(hdc, tip, way, color);
}

void draw_arrow_box(HDC hdc, const RECT& box, Arrow way, const ChromeColors& colors, COLORREF ink) {
    fill_solid(hdc, box, colors.face);
    draw_outline(hdc, box, colors.frame);
    draw_arrow_in(hdc, box, way, ink);
}

void draw_size_button(HDC hdc, const RECT& r, SizeButton kind, const ChromeColors& colors,
                      COLORREF ink) {
    fill_solid(hdc, r, colors.face);
    fill_solid(hdc, {r.left, r.top, r.left + 1, r.bottom}, colors.frame);
    if (kind == SizeButton::minimize) draw_arrow_in(hdc, r, Arrow::down, ink);
    if (kind == SizeButton::maximize) draw_arrow_in(hdc, r, Arrow::up, ink);
    if (kind == SizeButton::restore) {
        // With the centre at c, the up arrow takes rows c-5 to c-2 and the down arrow rows c+4 to
        // c+1, leaving rows c-1 and c empty between them.
        draw_arrow_in(hdc, r, Arrow::up, ink, -3);
        draw_arrow_in(hdc, r, Arrow::down, ink, 3);
    }
}

void draw_system_box(HDC hdc, const RECT& r, int inset, const ChromeColors& colors) {
    fill_solid(hdc, r, colors.face);
    fill_solid(hdc, {r.right - 1, r.top, r.right, r.bottom}, colors.frame);
    const int mid = (r.top + r.bottom) / 2;
    // The highlight covers rows mid-1 to mid+1. The outline drawn after it covers rows mid-2 and
    // mid+1 and the same columns' ends, so the highlight shows only in rows mid-1 and mid, inside
    // the frame.
    fill_solid(hdc, {r.left + inset, mid - 1, r.right - inset - 1, mid + 2}, colors.highlight);
    draw_outline(hdc, {r.left + inset, mid - 2, r.right - inset - 1, mid + 2}, colors.frame);
}

bool draw_bevel(HDC hdc, const RECT& rect, COLORREF light, COLORREF dark, int thickness) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return false;
    Painter p(*dc);
    bevel(*dc, p, rect, light, dark, thickness);
    return true;
}

RECT draw_push_button(HDC hdc, const RECT& rect, const ChromeColors& colors, bool pressed,
                      bool is_default) {
    DeviceContext* dc = find_dc(hdc);
    // A rectangle under four pixels in either direction draws nothing and answers the empty
    // rectangle.
    if (!dc || rect.right - rect.left < 4 || rect.bottom - rect.top < 4) return RECT{};
    Painter p(*dc);
    const RECT& r = rect;
    // f is the frame thickness. Each frame strip starts one pixel in from the corners, so the four
    // corner pixels keep whatever was there before.
    int f = is_default ? 2 : 1;
    // The frame, corners cut.
    fill(*dc, p, r.left + 1, r.top, r.right - 1, r.top + f, colors.frame);
    fill(*dc, p, r.left + 1, r.bottom - f, r.right - 1, r.bottom, colors.frame);
    fill(*dc, p, r.left, r.top + 1, r.left + f, r.bottom - 1, colors.frame);
    fill(*dc, p, r.right - f, r.top + 1, r.right, r.bottom - 1, colors.frame);
    RECT in{r.left + f, r.top + f, r.right - f, r.bottom - f};
    fill(*dc, p, in.left, in.top, in.right, in.bottom, colors.face);
    // Example with rect 0..20 and f = 1: in is 1..19. Pressed, the label gets 3..19. Raised, it
    // gets 2..17, clear of the lit edge and both shaded pixels.
    if (pressed) {
        fill(*dc, p, in.left, in.top, in.right, in.top + 1, colors.shadow);
        fill(*dc, p, in.left, in.top + 1, in.left + 1, in.bottom, colors.shadow);
        return RECT{in.left + 2, in.top + 2, in.right, in.bottom};
    }
    // One lit and shaded ring, then a second shaded line just inside it on the bottom and right.
    bevel(*dc, p, in, colors.highlight, colors.shadow, 1);
    RECT shade{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    // The second shaded pixel on the bottom and right.
    fill(*dc, p, shade.left, shade.bottom - 1, shade.right, shade.bottom, colors.shadow);
    fill(*dc, p, shade.right - 1, shade.top, shade.right, shade.bottom - 1, colors.shadow);
    return RECT{in.left + 1, in.top + 1, in.right - 2, in.bottom - 2};
}

}  // namespace gdi
