// Shapes and pixels: rectangles, lines, ellipses, pattern blits, icons.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/painter.h"
#include "platform/gdi/printer_output.h"
#include "win/gdi.h"

using gdi::DeviceContext;
using gdi::Painter;
using gdi::Rect;

namespace {

// On/off run lengths of the styled pens, in pixels, starting with "on".
struct Dashes {
    // Number of run lengths used from `runs`; 0 means a solid line.
    int count;
    int runs[6];
};
Dashes dashes_of(UINT style) {
    switch (style) {
        case PS_DASH:
            // PS_DASH draws 18 pixels on and 6 off. PS_DASHDOT draws 9 on, 6 off, 3 on and 6 off,
            // repeating every 24 pixels.
            return {2, {18, 6}};
        case PS_DOT:
            return {2, {3, 3}};
        case PS_DASHDOT:
            return {4, {9, 6, 3, 6}};
        case PS_DASHDOTDOT:
            return {6, {9, 3, 3, 3, 3, 3}};
        default:
            // PS_SOLID, PS_NULL and all other styles draw solid.
            return {0, {}};
    }
}

// Draws a line from `a` up to, not including, `b` (surface pixels) with the
// DC's pen and drawing mode.
void draw_line(DeviceContext& dc, Painter& painter, gdi::Point a, gdi::Point b) {
    gdi::Pen& pen = gdi::selected_pen(dc);
    if (pen.null() || !painter.active()) return;
    // Coordinates of 16-bit programs; anything further out is pinned, so a
    // wild end point cannot make the walk below endless.
    auto pin = [](gdi::Point p) {
        // The range is that of 16-bit coordinates, so the walk below takes at most about 65536
        // steps along each axis.
        return gdi::Point{std::clamp(p.x, -32768, 32767), std::clamp(p.y, -32768, 32767)};
    };
    a = pin(a);
    b = pin(b);
    // A line wholly on one side of the clip touches nothing.
    Rect cb = painter.clip().bounds();
    int reach = pen.width();
    // Using the pen width as a margin keeps a wide pen whose centre line lies just outside the
    // clip from being dropped while it still overlaps.
    if ((a.x < cb.left - reach && b.x < cb.left - reach) ||
        (a.x >= cb.right + reach && b.x >= cb.right + reach) ||
        (a.y < cb.top - reach && b.y < cb.top - reach) ||
        (a.y >= cb.bottom + reach && b.y >= cb.bottom + reach)) {
        return;
    }
    std::uint32_t color = gdi::to_xrgb(pen.log().lopnColor);
    std::uint32_t bk = gdi::to_xrgb(dc.state().bk_color);
    bool opaque = dc.state().bk_mode == OPAQUE;
    int rop = dc.state().rop2;
    int w = pen.width();
    // Dash patterns apply only to one-pixel pens; wider styled pens draw solid.
    Dashes d = w == 1 ? dashes_of(pen.log().lopnStyle) : Dashes{0, {}};
    int run = 0;
    // The pattern counts pixels from the line's start, so every call begins with an "on" run.
    int left_in_run = d.count ? d.runs[0] : 0;
    int dx = std::abs(b.x - a.x);
    int dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1;
    int sy = a.y < b.y ? 1 : -1;
    // This is Bresenham's walk. `dy` is kept negative, and `err` tracks how far the true line is
    // from the current pixel.
    int err = dx + dy;
    int x = a.x;
    int y = a.y;
    // The loop stops on reaching `b` without drawing it, so a line from a point to itself draws
    // nothing.
    while (x != b.x || y != b.y) {
        bool on = d.count == 0 || run % 2 == 0;
        // Gaps between dashes are painted in the background colour only in OPAQUE mode.
        if (on || opaque) {
            std::uint32_t c = on ? color : bk;
            if (w == 1) {
                painter.pixel(x, y, c, rop);
            } else {
                // A wide pen stamps a w×w square centred on each step: w = 3 at (10,10) covers x
                // and y 9 through 11. The square is cut to the clip bounds.
                Rect dab = Rect{x - w / 2, y - w / 2, x - w / 2 + w, y - w / 2 + w}.intersect(cb);
                for (int yy = dab.top; yy < dab.bottom; ++yy) {
                    for (int xx = dab.left; xx < dab.right; ++xx)
                        painter.pixel(xx, yy, c, rop);
                }
            }
        }
        // The pattern advances on every pixel, drawn or not. PS_DOT therefore gives 3 pixels on, 3
        // off, and so on.
        if (d.count && --left_in_run == 0) {
            run = (run + 1) % d.count;
            left_in_run = d.runs[run];
        }
        int e2 = 2 * err;
        // When both tests pass, x and y step together, giving a diagonal step.
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Fills a rectangle (surface pixels) with the DC's brush and background.
void brush_fill(DeviceContext& dc, Painter& painter, const Rect& r, const gdi::Brush& brush) {
    // Hatch gaps take the background colour only when the DC's mode is OPAQUE.
    painter.fill_brush(r, brush, dc.state().bk_mode == OPAQUE, gdi::to_xrgb(dc.state().bk_color));
}

}  // namespace

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = gdi::find_dc(hdc);
    gdi::Brush* brush = gdi::find_brush(hbr);
    if (!dc || !lprc || !brush) return 0;
    if (dc->printer()) {
        gdi::printer_fill(*dc, gdi::surface_rect(*dc, *lprc), brush->log());
        return 1;
    }
    Painter painter(*dc);
    // Hatched brushes fill their gaps with the background colour.
    painter.fill_brush(gdi::surface_rect(*dc, *lprc), *brush, true,
                       gdi::to_xrgb(dc->state().bk_color));
    return 1;
}

int FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = gdi::find_dc(hdc);
    gdi::Brush* brush = gdi::find_brush(hbr);
    if (!dc || !lprc || !brush) return 0;
    Rect r = gdi::surface_rect(*dc, *lprc);
    // An empty rectangle draws nothing but still answers success.
    if (r.empty()) return 1;
    if (dc->printer()) {
        const LOGBRUSH b = brush->log();
        // The top and bottom sides span the full width, and the left and right sides leave out the
        // corner rows, so no pixel is covered twice.
        const Rect sides[] = {{r.left, r.top, r.right, r.top + 1},
                              {r.left, r.bottom - 1, r.right, r.bottom},
                              {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                              {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
        // The abort procedure may delete the DC while the driver draws.
        for (const Rect& side : sides) {
            // The DC is looked up again before each side, so drawing stops if the abort procedure
            // has deleted it.
            if (gdi::find_dc(hdc) != dc) break;
            gdi::printer_fill(*dc, side, b);
        }
        return 1;
    }
    Painter painter(*dc);
    std::uint32_t bk = gdi::to_xrgb(dc->state().bk_color);
    // Same four sides as the printer path, with opaque gaps.
    painter.fill_brush({r.left, r.top, r.right, r.top + 1}, *brush, true, bk);
    painter.fill_brush({r.left, r.bottom - 1, r.right, r.bottom}, *brush, true, bk);
    painter.fill_brush({r.left, r.top + 1, r.left + 1, r.bottom - 1}, *brush, true, bk);
    painter.fill_brush({r.right - 1, r.top + 1, r.right, r.bottom - 1}, *brush, true, bk);
    return 1;
}

void InvertRect(HDC hdc, const RECT* lprc) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc || !lprc) return;
    Painter painter(*dc);
    // XOR with white inverts every channel, so a second call with the same rectangle restores the
    // pixels.
    painter.xor_fill(gdi::surface_rect(*dc, *lprc), 0xFFFFFF);
}

void DrawFocusRect(HDC hdc, const RECT* lprc) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc || !lprc) return;
    Rect r = gdi::surface_rect(*dc, *lprc);
    if (r.empty()) return;
    Painter painter(*dc);
    // Every other pixel of the border, inverted, so a second call erases it.
    auto dot = [&](int x, int y) {
        // Only pixels where x+y is even are drawn, giving a dotted border. Because each is XORed,
        // drawing the same rectangle again erases it.
        if (((x + y) & 1) == 0) painter.pixel(x, y, 0xFFFFFF, R2_XORPEN);
    };
    // Only columns inside the clip are visited, however wide the rectangle is.
    Rect visit = r.intersect(painter.clip().bounds());
    for (int x = visit.left; x < visit.right; ++x) {
        dot(x, r.top);
        // A one-pixel-high rectangle has its bottom row on its top row; skipping the second XOR
        // keeps that row from cancelling itself.
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    // The side columns leave out the top and bottom rows, which the loop above already XORed, so
    // the corners are not toggled back.
    for (int y = std::max(r.top + 1, visit.top); y < std::min(r.bottom - 1, visit.bottom); ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
}

BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return FALSE;
    // Corners are sorted before mapping, so reversed arguments give the same figure.
    Rect r = dc->to_surface(Rect{nLeftRect, nTopRect, nRightRect, nBottomRect}.normalized());
    if (dc->printer()) {
        gdi::printer_rectangle(*dc, r);
        return TRUE;
    }
    Painter painter(*dc);
    gdi::Pen& pen = gdi::selected_pen(*dc);
    if (pen.null()) {
        // Without an outline the figure is one pixel smaller each way.
        brush_fill(*dc, painter, {r.left, r.top, r.right - 1, r.bottom - 1},
                   gdi::selected_brush(*dc));
        return TRUE;
    }
    int w = pen.width();
    // The fill stays inside the pen width on every side.
    brush_fill(*dc, painter, {r.left + w, r.top + w, r.right - w, r.bottom - w},
               gdi::selected_brush(*dc));
    // The outline lies inside the rectangle.
    int in = w / 2;
    gdi::Point tl{r.left + in, r.top + in};
    // For w = 3 and r = {0,0,10,10}: in = 1, tl = (1,1) and br = (8,8). The 3-pixel stamps then
    // cover columns 0–2 and 7–9, inside the rectangle, around the fill {3,3,7,7}.
    gdi::Point br{r.right - 1 - (w - 1 - in), r.bottom - 1 - (w - 1 - in)};
    // Each side stops just short of its end point, where the next side begins, so each corner is
    // drawn once.
    draw_line(*dc, painter, tl, {br.x, tl.y});
    draw_line(*dc, painter, {br.x, tl.y}, br);
    draw_line(*dc, painter, br, {tl.x, br.y});
    draw_line(*dc, painter, {tl.x, br.y}, tl);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return FALSE;
    Rect r = dc->to_surface(Rect{nLeftRect, nTopRect, nRightRect, nBottomRect}.normalized());
    // A figure narrower or shorter than 2 pixels draws nothing but still answers TRUE.
    if (r.width() < 2 || r.height() < 2) return TRUE;
    Painter painter(*dc);
    gdi::Pen& pen = gdi::selected_pen(*dc);
    gdi::Brush& brush = gdi::selected_brush(*dc);
    // A pixel belongs to the ellipse when its centre lies inside the ellipse
    // inscribed in the rectangle; it is outline when a 4-neighbour does not.
    double cx = (r.left + r.right) / 2.0;
    double cy = (r.top + r.bottom) / 2.0;
    double rx = r.width() / 2.0;
    double ry = r.height() / 2.0;
    auto inside = [&](int x, int y) {
        double u = (x + 0.5 - cx) / rx;
        double v = (y + 0.5 - cy) / ry;
        // For r = {0,0,4,4}, centre 2 and radii 2: pixel (0,0) gives 0.5625 + 0.5625 > 1 and is
        // outside, while (1,0) gives 0.0625 + 0.5625 and is inside.
        return u * u + v * v <= 1.0;
    };
    bool outline = !pen.null();
    std::uint32_t pen_color = gdi::to_xrgb(pen.log().lopnColor);
    // Only the part inside the clip is visited, however large the figure.
    Rect visit = r.intersect(painter.clip().bounds());
    for (int y = visit.top; y < visit.bottom; ++y) {
        for (int x = visit.left; x < visit.right; ++x) {
            if (!inside(x, y)) continue;
            // Neighbours are tested against the figure, not the clip, so the outline lies in the
            // same place however the clip cuts the figure.
            bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge && outline) {
                // The outline is one pixel thick whatever the pen width, drawn with the DC's
                // drawing mode.
                painter.pixel(x, y, pen_color, dc->state().rop2);
            } else {
                // Interior pixels, and the edge when there is no pen, are filled one pixel at a
                // time so that the brush pattern lines up.
                brush_fill(*dc, painter, {x, y, x + 1, y + 1}, brush);
            }
        }
    }
    return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
    POINT old{};
    if (!MoveToEx(hdc, x, y, &old)) return 0;
    // The previous position is packed with x in the low word and y in the high word; a failure
    // answers 0.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* lpPoint) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return FALSE;
    if (lpPoint) *lpPoint = {dc->state().position.x, dc->state().position.y};
    dc->state().position = {x, y};
    return TRUE;
}

DWORD GetCurrentPosition(HDC hdc) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return 0;
    gdi::Point p = dc->state().position;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return FALSE;
    gdi::Point from = dc->state().position;
    if (dc->printer()) {
        // The position is updated and both ends are mapped before the driver call, so nothing
        // reads the DC after the driver returns.
        dc->state().position = {x, y};
        gdi::printer_line(*dc, dc->to_device(from.x, from.y), dc->to_device(x, y));
        return TRUE;
    }
    Painter painter(*dc);
    // The end point is not drawn, so a chain of LineTo calls draws each shared point once, which
    // matters for XOR modes.
    draw_line(*dc, painter, dc->to_surface(from.x, from.y), dc->to_surface(x, y));
    dc->state().position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* lppt, int cPoints) {
    DeviceContext* dc = gdi::find_dc(hdc);
    // Fewer than two points fails with FALSE, drawing nothing.
    if (!dc || !lppt || cPoints < 2) return FALSE;
    if (dc->printer()) {
        // The abort procedure may delete the DC while the driver draws.
        for (int i = 1; i < cPoints && gdi::find_dc(hdc) == dc; ++i) {
            gdi::printer_line(*dc, dc->to_device(lppt[i - 1].x, lppt[i - 1].y),
                              dc->to_device(lppt[i].x, lppt[i].y));
        }
        return TRUE;
    }
    Painter painter(*dc);
    // Each segment leaves out its end point, so the last point of the polyline is not drawn.
    for (int i = 1; i < cPoints; ++i) {
        draw_line(*dc, painter, dc->to_surface(lppt[i - 1].x, lppt[i - 1].y),
                  dc->to_surface(lppt[i].x, lppt[i].y));
    }
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return FALSE;
    Rect r = dc->to_surface(Rect{x, y, x + nWidth, y + nHeight}.normalized());
    if (dc->printer()) {
        // Only the fills a printer can do; the rest leave the page as it is.
        if (dwRop == PATCOPY) gdi::printer_fill(*dc, r, gdi::selected_brush(*dc).log());
        if (dwRop == BLACKNESS) gdi::printer_fill(*dc, r, LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0});
        if (dwRop == WHITENESS)
            gdi::printer_fill(*dc, r, LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
        // PATINVERT and DSTINVERT answer TRUE although they draw nothing on a printer; any other
        // operation answers FALSE.
        return dwRop == PATCOPY || dwRop == PATINVERT || dwRop == DSTINVERT || dwRop == BLACKNESS ||
                       dwRop == WHITENESS
                   ? TRUE
                   : FALSE;
    }
    Painter painter(*dc);
    gdi::Brush& brush = gdi::selected_brush(*dc);
    std::uint32_t bk = gdi::to_xrgb(dc->state().bk_color);
    switch (dwRop) {
        case PATCOPY:
            // PATCOPY fills hatch gaps with the background colour whatever the background mode is.
            painter.fill_brush(r, brush, true, bk);
            return TRUE;
        case PATINVERT:
            // PATINVERT XORs with the brush colour; with a null brush it changes nothing but still
            // answers TRUE.
            if (!brush.null()) painter.xor_fill(r, gdi::to_xrgb(brush.log().lbColor));
            return TRUE;
        case DSTINVERT:
            painter.xor_fill(r, 0xFFFFFF);
            return TRUE;
        case BLACKNESS:
            painter.fill(r, 0);
            return TRUE;
        case WHITENESS:
            painter.fill(r, 0xFFFFFF);
            return TRUE;
        default:
            return FALSE;
    }
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF crColor) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    gdi::Point p = dc->to_surface(x, y);
    // A point outside the clip is not drawn and answers CLR_INVALID.
    if (!painter.visible(p.x, p.y)) return CLR_INVALID;
    // The pixel is copied regardless of the DC's drawing mode, and the answer is the requested
    // colour without its high byte.
    painter.pixel(p.x, p.y, gdi::to_xrgb(crColor), R2_COPYPEN);
    return crColor & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    gdi::Point p = dc->to_surface(x, y);
    // A point outside the clip answers CLR_INVALID instead of a colour.
    if (!painter.visible(p.x, p.y)) return CLR_INVALID;
    return gdi::to_colorref(painter.get(p.x, p.y));
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon) {
    DeviceContext* dc = gdi::find_dc(hdc);
    const gdi::Icon* icon =
        gdi::ObjectTable::instance().find_as<gdi::Icon>(hIcon, gdi::ObjectKind::Icon);
    if (!dc || !icon) return FALSE;
    Painter painter(*dc);
    gdi::Point p = dc->to_surface(x, y);
    painter.icon(*icon, p.x, p.y);
    return TRUE;
}
