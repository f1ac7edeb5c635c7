// A 32-bit XRGB framebuffer: the pixels one top-level window (or a test, or a
// screen) draws into. Pixel (x, y) lives at pixels()[y * stride() + x] as
// 0x00RRGGBB; the top byte is ignored on reading and written as 0.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/geometry.h"

#pragma GCC visibility push(default)

namespace gdi {

class Surface {
public:
    // Makes an empty surface (0 x 0).
    Surface() = default;
    // Makes a surface of the given size filled with `fill` (XRGB); negative
    // sizes count as 0.
    Surface(int width, int height, std::uint32_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels per row (equal to width here, kept apart so callers never assume it).
    int stride() const { return width_; }
    std::uint32_t* pixels() { return pixels_.data(); }
    const std::uint32_t* pixels() const { return pixels_.data(); }
    // Answers the whole surface as a rectangle at (0, 0).
    Rect bounds() const { return {0, 0, width_, height_}; }

    // Changes the size; the overlapping top-left part keeps its pixels, new
    // pixels take `fill`.
    void resize(int width, int height, std::uint32_t fill = 0);
    // Answers the pixel at (x, y), or 0 outside the surface.
    std::uint32_t pixel(int x, int y) const;
    // Sets the pixel at (x, y); outside the surface nothing happens.
    void set_pixel(int x, int y, std::uint32_t xrgb);
    // Fills the part of `r` inside the surface with one colour.
    void fill(const Rect& r, std::uint32_t xrgb);
    // Inverts (XOR 0xFFFFFF) the part of `r` inside the surface.
    void invert(const Rect& r);
    // Copies the pixels of `from` (a rectangle of `source`) to `to` on this
    // surface; source and destination may be the same surface and overlap
    // (scrolling). Parts outside either surface are skipped.
    void copy_from(const Surface& source, const Rect& from, Point to);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace gdi

#pragma GCC visibility pop
