/*
 * Turns a bar's rectangle and state into arrow and thumb rectangles that drawing, hit testing and
 * drag mapping all read. of places square arrow boxes at both ends and, given a non-empty range
 * and room, a square thumb placed in proportion to pos; position_for inverts that proportion from
 * the thumb's current place, so it needs geometry built from the same state it is given.
 */
#include "platform/user/controls/scrollbar/scroll_geometry.h"

#include <algorithm>

#include "platform/gdi/chrome.h"
#include "platform/user/controls/control_classes.h"
#include "win/gdi.h"

namespace user {

namespace {

// True when (x, y) lies in `r`.
bool in(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Draws an arrow box pointing up/left (`towards_start`) or down/right.
void arrow(HDC hdc, const RECT& r, bool vertical, bool towards_start) {
    gdi::ChromeColors colors;
    colors.face = GetSysColor(COLOR_BTNFACE);
    colors.frame = GetSysColor(COLOR_WINDOWFRAME);
    const gdi::Arrow way = vertical ? (towards_start ? gdi::Arrow::up : gdi::Arrow::down)
                                    : (towards_start ? gdi::Arrow::left : gdi::Arrow::right);
    gdi::draw_arrow_box(hdc, r, way, colors, GetSysColor(COLOR_BTNTEXT));
}

// The pixels between the two arrows.
int track_length(const ScrollGeometry& g) {
    return g.vertical ? g.second_arrow.top - g.first_arrow.bottom
                      : g.second_arrow.left - g.first_arrow.right;
}

}  // namespace

ScrollGeometry ScrollGeometry::of(const RECT& bar, bool vertical, const ScrollState& s) {
    ScrollGeometry g;
    g.bar = bar;
    g.vertical = vertical;
    int w = bar.right - bar.left;
    int h = bar.bottom - bar.top;
    // Arrow boxes are square with the bar's thickness, shrunk to half the length when the bar is
    // too short: a vertical bar 16 wide and 20 high gets 10-pixel boxes.
    int box = vertical ? std::min(w, h / 2) : std::min(h, w / 2);
    if (vertical) {
        g.first_arrow = {bar.left, bar.top, bar.right, bar.top + box};
        g.second_arrow = {bar.left, bar.bottom - box, bar.right, bar.bottom};
    } else {
        g.first_arrow = {bar.left, bar.top, bar.left + box, bar.bottom};
        g.second_arrow = {bar.right - box, bar.top, bar.right, bar.bottom};
    }
    int thumb = vertical ? w : h;
    int track = track_length(g);
    // The thumb is square with the bar's thickness and needs two spare pixels of track; with an
    // empty range it stays all zero. Example: track 100, thumb 16, range 0 to 10, pos 5 gives off
    // 5*84/10 = 42.
    if (s.max > s.min && track >= thumb + 2) {
        int off =
            static_cast<int>(static_cast<long>(s.pos - s.min) * (track - thumb) / (s.max - s.min));
        if (vertical) {
            int top = g.first_arrow.bottom + off;
            g.thumb = {bar.left, top, bar.right, top + thumb};
        } else {
            int left = g.first_arrow.right + off;
            g.thumb = {left, bar.top, left + thumb, bar.bottom};
        }
    }
    return g;
}

int ScrollGeometry::hit(int x, int y) const {
    if (!in(bar, x, y)) return -1;
    if (in(first_arrow, x, y)) return SB_LINEUP;
    if (in(second_arrow, x, y)) return SB_LINEDOWN;
    // An empty thumb leaves the track with no page areas, so a press there hits nothing.
    if (thumb.right <= thumb.left) return -1;
    if (in(thumb, x, y)) return SB_THUMBTRACK;
    bool before = vertical ? y < thumb.top : x < thumb.left;
    return before ? SB_PAGEUP : SB_PAGEDOWN;
}

int ScrollGeometry::position_for(const ScrollState& s, int delta) const {
    int size = vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left;
    int room = track_length(*this) - size;
    if (room <= 0 || s.max <= s.min) return s.pos;
    int start = vertical ? thumb.top - first_arrow.bottom : thumb.left - first_arrow.right;
    int off = std::clamp(start + delta, 0, room);
    // Rounds to the nearest position: room 84, range 0 to 10, off 42 gives (420+42)/84 = 5.
    return s.min + static_cast<int>((static_cast<long>(off) * (s.max - s.min) + room / 2) / room);
}

void ScrollGeometry::draw(HDC hdc) const {
    // An empty bar draws nothing, not even its arrows.
    if (bar.right <= bar.left || bar.bottom <= bar.top) return;
    fill_solid(hdc, bar, GetSysColor(COLOR_SCROLLBAR));
    gdi::draw_outline(hdc, bar, GetSysColor(COLOR_WINDOWFRAME));
    arrow(hdc, first_arrow, vertical, true);
    arrow(hdc, second_arrow, vertical, false);
    if (thumb.right > thumb.left) {
        fill_solid(hdc, thumb, GetSysColor(COLOR_BTNFACE));
        gdi::draw_outline(hdc, thumb, GetSysColor(COLOR_WINDOWFRAME));
        RECT inner{thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
        // Two one-pixel white strips along the inner top and left edges give the thumb its
        // highlight.
        RECT lit{inner.left, inner.top, inner.right - 1, inner.top + 1};
        RECT lit2{inner.left, inner.top, inner.left + 1, inner.bottom - 1};
        fill_solid(hdc, lit, RGB(255, 255, 255));
        fill_solid(hdc, lit2, RGB(255, 255, 255));
    }
}

}  // namespace user
