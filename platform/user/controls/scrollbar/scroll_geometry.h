// Where the parts of a scroll bar lie, how it is drawn, and which part a point hits.
#pragma once

#include "platform/user/controls/scrollbar/scroll_state.h"
#include "win/user.h"

namespace user {

struct ScrollGeometry {
    RECT bar{};
    RECT first_arrow{};   // up or left
    RECT second_arrow{};  // down or right
    RECT thumb{};         // empty when the range is empty or there is no room
    bool vertical = true;

    // Lays out a bar filling `bar` for the state `s`.
    static ScrollGeometry of(const RECT& bar, bool vertical, const ScrollState& s);
    // The SB_* code of the part under (x, y): SB_LINEUP, SB_LINEDOWN,
    // SB_PAGEUP, SB_PAGEDOWN, SB_THUMBTRACK for the thumb; -1 outside.
    int hit(int x, int y) const;
    // The position the thumb stands for when its top (left) edge is dragged by
    // `delta` pixels from where it is in `s`.
    int position_for(const ScrollState& s, int delta) const;
    // Draws the bar with its arrows and thumb.
    void draw(HDC hdc) const;
};

}  // namespace user
