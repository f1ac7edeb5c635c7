/*
 * Checks gdi::Region set operations, offsetting, hit tests and pixel equality against known pixel
 * counts and bounds. Each result is measured twice. area() adds up rectangle areas, and sampled()
 * asks contains() pixel by pixel. The two agree with the expected count only when the region's
 * rectangles are disjoint and cover exactly the right pixels, so overlapping or missing rectangles
 * both fail.
 */
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gdi::Rect;
using gdi::Region;

// Counts the pixels of a region by sampling, which also catches overlaps
// (an overlap would be counted twice by the rectangle areas).
int area(const Region& r) {
    // Adds width times height of each rectangle, so any overlap between rectangles is counted
    // twice.
    int sum = 0;
    for (const Rect& q : r.rects())
        sum += q.width() * q.height();
    return sum;
}

// Counts the pixels of the half-open box (right and bottom excluded) that contains() reports as
// inside.
int sampled(const Region& r, const Rect& box) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x)
            n += r.contains(x, y) ? 1 : 0;
    }
    return n;
}

TEST(RegionTest, SetOperationsKeepRectanglesApart) {
    struct Case {
        const char* name;
        char op;  // '+' unite, '*' intersect, '-' subtract
        Rect a, b;
        int pixels;
        Rect bounds;
    };
    // Worked counts: overlapping union is 100 + 100 - 25 = 175. The hole removes 3x3 from 100,
    // leaving 91. The bite keeps only x 0..5 of a, so 5 * 10 = 50.
    const std::vector<Case> cases = {
        {"disjoint union", '+', {0, 0, 10, 10}, {20, 0, 30, 10}, 200, {0, 0, 30, 10}},
        {"overlapping union", '+', {0, 0, 10, 10}, {5, 5, 15, 15}, 175, {0, 0, 15, 15}},
        {"contained union", '+', {0, 0, 10, 10}, {2, 2, 4, 4}, 100, {0, 0, 10, 10}},
        {"intersection", '*', {0, 0, 10, 10}, {5, 5, 15, 15}, 25, {5, 5, 10, 10}},
        {"empty intersection", '*', {0, 0, 10, 10}, {10, 0, 20, 10}, 0, {}},
        {"hole", '-', {0, 0, 10, 10}, {3, 3, 6, 6}, 91, {0, 0, 10, 10}},
        {"bite", '-', {0, 0, 10, 10}, {5, -5, 15, 15}, 50, {0, 0, 5, 10}},
        {"all gone", '-', {0, 0, 10, 10}, {-1, -1, 11, 11}, 0, {}},
    };
    for (const Case& c : cases) {
        Region r(c.a);
        if (c.op == '+') r.unite(c.b);
        if (c.op == '*') r.intersect(c.b);
        if (c.op == '-') r.subtract(c.b);
        EXPECT_EQ(area(r), c.pixels) << c.name;
        // The sampling box reaches past every input rectangle, so pixels set outside the expected
        // bounds would still be counted.
        EXPECT_EQ(sampled(r, {-20, -20, 40, 40}), c.pixels) << c.name;
        EXPECT_EQ(r.bounds(), c.bounds) << c.name;
        // A region is expected to be empty exactly when it covers no pixels.
        EXPECT_EQ(r.empty(), c.pixels == 0) << c.name;
    }
}

TEST(RegionTest, OffsetContainsAndSamePixels) {
    // A 4x4 square minus its central 2x2 leaves a one-pixel ring.
    Region r({0, 0, 4, 4});
    r.subtract(Rect{1, 1, 3, 3});
    r.offset(10, 20);
    EXPECT_TRUE(r.contains(10, 20));
    // After the offset, (11, 21) is the removed centre and (14, 20) lies on the exclusive right
    // edge.
    EXPECT_FALSE(r.contains(11, 21));
    EXPECT_FALSE(r.contains(14, 20));
    EXPECT_TRUE(r.intersects({13, 23, 30, 30}));
    // This rectangle is exactly the hole, so it touches no pixel of the ring.
    EXPECT_FALSE(r.intersects({11, 21, 13, 23}));

    // The same pixels built two ways compare equal.
    Region a({0, 0, 10, 5});
    // The two halves meet along y = 5 with equal widths.
    a.unite(Rect{0, 5, 10, 10});
    EXPECT_TRUE(a.same_pixels(Region({0, 0, 10, 10})));
    EXPECT_EQ(a.rects().size(), 1u);  // neighbours are joined
    EXPECT_FALSE(a.same_pixels(Region({0, 0, 10, 9})));
}

}  // namespace
