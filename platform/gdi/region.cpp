/*
 * Implements set operations on a region held as a list of non-overlapping rectangles. Union adds
 * only the uncovered parts of each new rectangle, intersection pairs every rectangle of one side
 * with every rectangle of the other, and subtraction cuts each rectangle around the removed one.
 * cut is the shared step that splits a rectangle into its bands outside another. Each of these
 * operations ends with coalesce, which merges rectangles sharing a whole edge.
 */
#include "platform/gdi/region.h"

#include <algorithm>

namespace gdi {

namespace {

// Appends to `out` the parts of `a` outside `b` (at most four bands).
void cut(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    Rect i = a.intersect(b);
    if (i.empty()) {
        out.push_back(a);
        return;
    }
    // Top and bottom bands take all of `a`'s width and side bands only the intersection's rows, so
    // the pieces never overlap; e.g. a (0,0,10,10) less (3,3,6,6) gives (0,0,10,3), (0,6,10,10),
    // (0,3,3,6), (6,3,10,6).
    if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

}  // namespace

Region::Region(const Rect& r) {
    // Storing nothing for an empty rectangle keeps empty() equal to having no rectangles.
    if (!r.empty()) rects_.push_back(r);
}

Rect Region::bounds() const {
    if (rects_.empty()) return {};
    // Starting from the first rectangle, not a zero one, keeps the origin out of the bounds.
    Rect b = rects_.front();
    for (const Rect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const Rect& r) { return r.contains(x, y); });
}

bool Region::intersects(const Rect& r) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const Rect& q) { return !q.intersect(r).empty(); });
}

void Region::unite(const Region& other) {
    for (const Rect& r : other.rects_)
        unite(r);
}

void Region::unite(const Rect& r) {
    if (r.empty()) return;
    // Add only the parts of `r` not yet covered, so rectangles never overlap.
    std::vector<Rect> pieces{r};
    // Each held rectangle cuts every remaining piece in turn; if nothing remains, `r` was already
    // covered and the region is left unchanged.
    for (const Rect& have : rects_) {
        std::vector<Rect> next;
        for (const Rect& p : pieces)
            cut(p, have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    coalesce();
}

void Region::intersect(const Region& other) {
    std::vector<Rect> out;
    for (const Rect& a : rects_) {
        for (const Rect& b : other.rects_) {
            Rect i = a.intersect(b);
            if (!i.empty()) out.push_back(i);
        }
    }
    // Pieces taken from two non-overlapping lists cannot overlap: two results share a pixel only
    // if their source rectangles on one side do.
    rects_.swap(out);
    coalesce();
}

void Region::intersect(const Rect& r) {
    intersect(Region(r));
}

void Region::subtract(const Region& other) {
    for (const Rect& r : other.rects_)
        subtract(r);
}

void Region::subtract(const Rect& r) {
    if (r.empty()) return;
    std::vector<Rect> out;
    for (const Rect& a : rects_)
        cut(a, r, out);
    rects_.swap(out);
    coalesce();
}

void Region::offset(int dx, int dy) {
    // Moving keeps the shape, so no coalesce is needed.
    for (Rect& r : rects_)
        r = r.offset(dx, dy);
}

bool Region::same_pixels(const Region& other) const {
    // Two rectangle lists can hold the same pixels differently, so the test is that each side
    // minus the other is empty.
    Region a = *this;
    a.subtract(other);
    if (!a.empty()) return false;
    Region b = other;
    b.subtract(*this);
    return b.empty();
}

void Region::coalesce() {
    bool merged = true;
    // After each merge the scan restarts, since the grown rectangle may now share an edge with one
    // already passed; it ends after a pass with no merge.
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                Rect& a = rects_[i];
                const Rect& b = rects_[j];
                bool side = a.top == b.top && a.bottom == b.bottom &&
                            (a.right == b.left || b.right == a.left);
                bool stack = a.left == b.left && a.right == b.right &&
                             (a.bottom == b.top || b.bottom == a.top);
                if (side || stack) {
                    // `a` is grown before `b` is erased, because `b` refers into the vector; `a`
                    // sits before `j` and stays valid after the erase.
                    a = {std::min(a.left, b.left), std::min(a.top, b.top),
                         std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
                    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

}  // namespace gdi
