// Plain geometry of the drawing layer: points and half-open rectangles in
// pixels. A rectangle covers left <= x < right and top <= y < bottom.
#pragma once

#include <algorithm>

#pragma GCC visibility push(default)

namespace gdi {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Answers the width and height; negative extents count as 0.
    int width() const { return right > left ? right - left : 0; }
    int height() const { return bottom > top ? bottom - top : 0; }
    // Answers true when the rectangle covers no pixel.
    bool empty() const { return right <= left || bottom <= top; }
    // Answers true when the pixel (x, y) lies inside.
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Answers the common part of two rectangles (empty when they do not meet).
    Rect intersect(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    // Answers the rectangle moved by (dx, dy).
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Answers the rectangle with left <= right and top <= bottom.
    Rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace gdi

#pragma GCC visibility pop
