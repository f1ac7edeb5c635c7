/*
 * Draws into a DC's surface through the clip captured when the Painter is built. Area operations
 * intersect their rectangle with each clip rectangle and write only the pixels inside, through
 * set_pixel or, for glyphs, straight into the pixel rows. Colours are XRGB with the top byte zero,
 * and mix_rop2 combines a pen pixel with the surface pixel under a binary raster operation.
 */
#include "platform/gdi/painter.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/icon.h"

namespace gdi {

namespace {

// Rows of the 8x8 hatch patterns, bit 7 is the leftmost pixel.
constexpr std::uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

}  // namespace

std::uint32_t mix_rop2(std::uint32_t d, std::uint32_t p, int rop2) {
    std::uint32_t r;
    switch (rop2) {
        case R2_BLACK:
            r = 0;
            break;
        case R2_NOTMERGEPEN:
            r = ~(d | p);
            break;
        case R2_MASKNOTPEN:
            r = d & ~p;
            break;
        case R2_NOTCOPYPEN:
            r = ~p;
            break;
        case R2_MASKPENNOT:
            r = p & ~d;
            break;
        case R2_NOT:
            r = ~d;
            break;
        case R2_XORPEN:
            r = d ^ p;
            break;
        case R2_NOTMASKPEN:
            r = ~(d & p);
            break;
        case R2_MASKPEN:
            r = d & p;
            break;
        case R2_NOTXORPEN:
            r = ~(d ^ p);
            break;
        case R2_NOP:
            r = d;
            break;
        case R2_MERGENOTPEN:
            r = d | ~p;
            break;
        case R2_MERGEPENNOT:
            r = p | ~d;
            break;
        case R2_MERGEPEN:
            r = d | p;
            break;
        case R2_WHITE:
            r = 0xFFFFFF;
            break;
        default:
            r = p;
            break;
    }
    // The bitwise nots set the top byte, so it is cleared here; for example R2_NOT over 0x00123456
    // gives 0xFFEDCBA9, answered as 0xEDCBA9.
    return r & 0xFFFFFF;
}

Painter::Painter(const DeviceContext& dc) : surface_(dc.surface()), clip_(dc.effective_clip()) {}

void Painter::fill(const Rect& r, std::uint32_t xrgb) {
    if (!surface_) return;
    for (const Rect& c : clip_.rects())
        surface_->fill(r.intersect(c), xrgb);
}

// Reads each pixel and writes it back XORed, so applying the same colour twice over the same area
// restores it.
void Painter::xor_fill(const Rect& r, std::uint32_t xrgb) {
    if (!surface_) return;
    for (const Rect& c : clip_.rects()) {
        Rect a = r.intersect(c);
        for (int y = a.top; y < a.bottom; ++y) {
            for (int x = a.left; x < a.right; ++x) {
                surface_->set_pixel(x, y, surface_->pixel(x, y) ^ xrgb);
            }
        }
    }
}

void Painter::fill_brush(const Rect& r, const Brush& brush, bool opaque, std::uint32_t bk) {
    const LOGBRUSH& lb = brush.log();
    if (!surface_ || lb.lbStyle == BS_NULL) return;
    std::uint32_t color = to_xrgb(lb.lbColor);
    // A hatch index outside HS_HORIZONTAL..HS_DIAGCROSS, and every style other than BS_HATCHED,
    // paints solid in the brush colour.
    if (lb.lbStyle != BS_HATCHED || lb.lbHatch < 0 || lb.lbHatch > HS_DIAGCROSS) {
        fill(r, color);
        return;
    }
    const std::uint8_t* pattern = kHatch[lb.lbHatch];
    for (const Rect& c : clip_.rects()) {
        Rect a = r.intersect(c);
        for (int y = a.top; y < a.bottom; ++y) {
            for (int x = a.left; x < a.right; ++x) {
                // The pattern is indexed by surface coordinates, not by r, so neighbouring fills
                // line up: for HS_VERTICAL at x = 12, row 0x08 shifted right by 7 - 4 = 3 gives 1,
                // so column 4 of each 8-pixel cell is inked.
                if ((pattern[y & 7] >> (7 - (x & 7))) & 1) {
                    surface_->set_pixel(x, y, color);
                } else if (opaque) {
                    surface_->set_pixel(x, y, bk);
                }
            }
        }
    }
}

// visible also answers false without a surface, so the dereference below is reached only when
// there is one.
void Painter::pixel(int x, int y, std::uint32_t xrgb, int rop2) {
    if (!visible(x, y)) return;
    surface_->set_pixel(x, y, mix_rop2(surface_->pixel(x, y), xrgb, rop2));
}

std::uint32_t Painter::get(int x, int y) const {
    return surface_ ? surface_->pixel(x, y) : 0;
}

void Painter::glyph(const Glyph& g, int pen_x, int baseline, std::uint32_t xrgb) {
    if (!surface_ || g.ink.empty()) return;
    // g.left and g.top place the bitmap relative to the pen position and the baseline; rows grow
    // downward, so a glyph with top 10 starts 10 pixels above the baseline.
    Rect box{pen_x + g.left, baseline - g.top, pen_x + g.left + g.width,
             baseline - g.top + g.height};
    // Clipping to the surface bounds first keeps the direct row writes below inside the buffer
    // even when the clip reaches past it.
    const Rect inside = box.intersect(surface_->bounds());
    if (inside.empty()) return;
    const std::uint32_t pixel = xrgb & 0xFFFFFF;
    const auto stride = static_cast<std::size_t>(surface_->stride());
    for (const Rect& c : clip_.rects()) {
        const Rect a = inside.intersect(c);
        if (a.empty()) continue;
        const int columns = a.right - a.left;
        for (int y = a.top; y < a.bottom; ++y) {
            // ink is indexed from the box's own corner, so clipped rows and columns stay aligned:
            // a row at y = box.top + 2 cut to start 3 pixels in reads from 2 * width + 3.
            const std::uint8_t* ink =
                &g.ink[static_cast<std::size_t>(y - box.top) * g.width + (a.left - box.left)];
            std::uint32_t* row = surface_->pixels() + static_cast<std::size_t>(y) * stride + a.left;
            for (int x = 0; x < columns; ++x) {
                if (ink[x]) row[x] = pixel;
            }
        }
    }
}

void Painter::icon(const Icon& icon, int x0, int y0) {
    if (!surface_) return;
    Rect box{x0, y0, x0 + icon.width(), y0 + icon.height()};
    for (const Rect& c : clip_.rects()) {
        Rect a = box.intersect(c);
        for (int y = a.top; y < a.bottom; ++y) {
            for (int x = a.left; x < a.right; ++x) {
                // The icon's ARGB pixels are read row by row at the icon's own width, offset by
                // the position inside the box.
                std::uint32_t p =
                    icon.argb()[static_cast<std::size_t>(y - y0) * icon.width() + (x - x0)];
                std::uint32_t alpha = p >> 24;
                if (alpha == 0) continue;
                if (alpha == 255) {
                    surface_->set_pixel(x, y, p & 0xFFFFFF);
                    continue;
                }
                std::uint32_t d = surface_->pixel(x, y);
                std::uint32_t out = 0;
                // Blends blue, green and red separately with rounding; for source 255, destination
                // 0 and alpha 128 this gives (32640 + 127) / 255 = 128, and the top byte stays
                // zero.
                for (int shift = 0; shift <= 16; shift += 8) {
                    std::uint32_t s = (p >> shift) & 0xFF;
                    std::uint32_t t = (d >> shift) & 0xFF;
                    out |= ((s * alpha + t * (255 - alpha) + 127) / 255) << shift;
                }
                surface_->set_pixel(x, y, out);
            }
        }
    }
}

}  // namespace gdi
