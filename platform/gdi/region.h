// A region: a set of pixels held as non-overlapping rectangles. Used for
// clipping (the visible part of a window, the update region, a DC's clip).
#pragma once

#include <vector>

#include "platform/gdi/geometry.h"

#pragma GCC visibility push(default)

namespace gdi {

class Region {
public:
    // Makes an empty region.
    Region() = default;
    // Makes a region covering one rectangle (empty when `r` is empty).
    explicit Region(const Rect& r);

    // Answers true when the region covers no pixel.
    bool empty() const { return rects_.empty(); }
    // Answers the rectangles, non-overlapping, in no promised order.
    const std::vector<Rect>& rects() const { return rects_; }
    // Answers the smallest rectangle holding every pixel (empty when empty).
    Rect bounds() const;
    // Answers true when pixel (x, y) is in the region.
    bool contains(int x, int y) const;
    // Answers true when some pixel of `r` is in the region.
    bool intersects(const Rect& r) const;

    // Adds every pixel of `other` (or of one rectangle).
    void unite(const Region& other);
    void unite(const Rect& r);
    // Keeps only the pixels also in `other` (or in one rectangle).
    void intersect(const Region& other);
    void intersect(const Rect& r);
    // Removes every pixel of `other` (or of one rectangle).
    void subtract(const Region& other);
    void subtract(const Rect& r);
    // Moves every pixel by (dx, dy).
    void offset(int dx, int dy);
    // Makes the region empty.
    void clear() { rects_.clear(); }

    // Answers true when both regions cover the same pixels.
    bool same_pixels(const Region& other) const;

private:
    // Joins rectangles that share a whole edge, to keep the list short.
    void coalesce();

    std::vector<Rect> rects_;
};

}  // namespace gdi

#pragma GCC visibility pop
