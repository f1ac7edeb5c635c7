/*
 * Manages a row-major buffer of 24-bit colour pixels, stride equal to width, and the basic pixel
 * operations drawing builds on. Writes mask colours to the low 24 bits and reads mask again, so
 * the top byte stays zero. Rectangle operations clip to bounds() first, so callers may pass
 * rectangles partly or wholly off the surface.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>

namespace gdi {

Surface::Surface(int width, int height, std::uint32_t fill) {
    resize(width, height, fill);
}

void Surface::resize(int width, int height, std::uint32_t fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, fill & 0xFFFFFF);
    // Only the overlap is copied; e.g. growing 4x3 to 6x5 copies 3 rows of 4 pixels and leaves the
    // new column and rows at `fill`.
    int keep_w = std::min(width, width_);
    int keep_h = std::min(height, height_);
    for (int y = 0; y < keep_h; ++y) {
        // The destination uses the new width and the source the old width_, which is why width_ is
        // updated only after the copy.
        std::memcpy(&next[static_cast<std::size_t>(y) * width],
                    &pixels_[static_cast<std::size_t>(y) * width_], keep_w * sizeof(std::uint32_t));
    }
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

std::uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
}

void Surface::set_pixel(int x, int y, std::uint32_t xrgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = xrgb & 0xFFFFFF;
}

void Surface::fill(const Rect& r, std::uint32_t xrgb) {
    Rect c = r.intersect(bounds());
    if (c.empty()) return;
    // The first row is filled pixel by pixel; the others are copies of it,
    // which the C library moves many bytes at a time.
    const std::size_t bytes = static_cast<std::size_t>(c.width()) * sizeof(std::uint32_t);
    // The pointer stays valid during the row copies because the vector is never resized here.
    const std::uint32_t* first = &pixels_[static_cast<std::size_t>(c.top) * width_ + c.left];
    std::fill_n(&pixels_[static_cast<std::size_t>(c.top) * width_ + c.left], c.width(),
                xrgb & 0xFFFFFF);
    for (int y = c.top + 1; y < c.bottom; ++y)
        std::memcpy(&pixels_[static_cast<std::size_t>(y) * width_ + c.left], first, bytes);
}

void Surface::invert(const Rect& r) {
    Rect c = r.intersect(bounds());
    if (c.empty()) return;
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t* row = &pixels_[static_cast<std::size_t>(y) * width_];
        for (int x = c.left; x < c.right; ++x)
            row[x] = (row[x] ^ 0xFFFFFF) & 0xFFFFFF;
    }
}

void Surface::copy_from(const Surface& source, const Rect& from, Point to) {
    // Clip the source rectangle to the source, then the moved one to us.
    Rect src = from.intersect(source.bounds());
    // The shift comes from the unclipped `from`, so clipping the source never moves where pixels
    // land.
    int dx = to.x - from.left;
    int dy = to.y - from.top;
    Rect dst = src.offset(dx, dy).intersect(bounds());
    if (dst.empty()) return;
    // The source is taken back from the clipped destination so both have the same size; e.g. from
    // (-5,0,10,4) to (0,0) clips to (0,0,10,4), shifted by 5 to (5,0,15,4).
    src = dst.offset(-dx, -dy);
    int w = dst.width();
    auto copy_row = [&](int i) {
        // memmove, not memcpy, because a row may overlap itself when scrolling sideways on one
        // surface.
        std::memmove(
            &pixels_[static_cast<std::size_t>(dst.top + i) * width_ + dst.left],
            &source.pixels_[static_cast<std::size_t>(src.top + i) * source.width_ + src.left],
            w * sizeof(std::uint32_t));
    };
    // Walk rows in the order that never overwrites unread source rows.
    if (&source == this && dy > 0) {
        // Moving down on the same surface copies bottom rows first, so no source row is
        // overwritten before it is read.
        for (int i = dst.height() - 1; i >= 0; --i)
            copy_row(i);
    } else {
        for (int i = 0; i < dst.height(); ++i)
            copy_row(i);
    }
}

}  // namespace gdi
