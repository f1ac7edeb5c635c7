// Puts pixels on a DC's surface, inside the DC's clip. Every coordinate here
// is in surface pixels; callers convert from logical units first.
#pragma once

#include <cstdint>

#include "platform/gdi/geometry.h"
#include "platform/gdi/glyph.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "win/types.h"

namespace gdi {

class Brush;
class DeviceContext;
class Icon;

// Answers the XRGB pixel for a COLORREF (its top byte is ignored).
constexpr std::uint32_t to_xrgb(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}
// Answers the COLORREF of an XRGB pixel.
constexpr COLORREF to_colorref(std::uint32_t p) {
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}
// Answers what a pen pixel `pen` over `dest` becomes under binary raster
// operation `rop2` (R2_BLACK .. R2_WHITE); unknown codes copy the pen.
std::uint32_t mix_rop2(std::uint32_t dest, std::uint32_t pen, int rop2);

class Painter {
public:
    // Captures the DC's surface and its clip in effect now.
    explicit Painter(const DeviceContext& dc);

    // False when nothing can be drawn (no surface, or an empty clip).
    bool active() const { return surface_ && !clip_.empty(); }
    // Narrows the clip to `r` for this painter only.
    void restrict(const Rect& r) { clip_.intersect(r); }
    const Region& clip() const { return clip_; }
    // Answers true when pixel (x, y) may be drawn.
    bool visible(int x, int y) const { return surface_ && clip_.contains(x, y); }

    // Sets the pixels of `r` to one colour.
    void fill(const Rect& r, std::uint32_t xrgb);
    // XORs the pixels of `r` with `xrgb` (0xFFFFFF inverts).
    void xor_fill(const Rect& r, std::uint32_t xrgb);
    // Paints `r` with a brush: solid, hatched (gaps in `bk` when `opaque`), or
    // not at all for a null brush. Hatch patterns line up with the surface.
    void fill_brush(const Rect& r, const Brush& brush, bool opaque, std::uint32_t bk);
    // Mixes one pen pixel into the surface with `rop2`.
    void pixel(int x, int y, std::uint32_t xrgb, int rop2);
    // Answers the pixel at (x, y) (0 outside the surface).
    std::uint32_t get(int x, int y) const;
    // Sets the inked pixels of `glyph` placed with its origin at (pen_x, baseline).
    void glyph(const Glyph& glyph, int pen_x, int baseline, std::uint32_t xrgb);
    // Composes `icon` with its top-left at (x, y), honouring its alpha.
    void icon(const Icon& icon, int x, int y);

private:
    Surface* surface_;
    Region clip_;
};

}  // namespace gdi
