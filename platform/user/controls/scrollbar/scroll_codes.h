// What a scroll bar's code (SB_* in WM_VSCROLL / WM_HSCROLL) asks of the window
// that scrolls: a line or a page either way, either end, or the thumb's place.
// The windows that scroll (the edit control, the list box) say how big their
// steps are; this turns a code into the position asked for.
#pragma once

#include <optional>

#include "win/user.h"

namespace user {

struct ScrollSteps {
    int line = 1;   // SB_LINEUP / SB_LINEDOWN move this far
    int page = 1;   // SB_PAGEUP / SB_PAGEDOWN move this far
    int first = 0;  // SB_TOP's position
    int last = 0;   // SB_BOTTOM's position
};

// The position that `code` asks for from `now`; `thumb` is the position that
// SB_THUMBTRACK and SB_THUMBPOSITION carry (already in the window's units).
// Answers nothing for a code that moves nothing (SB_ENDSCROLL, unknown codes).
// The window keeps the answer within its own range.
std::optional<int> scroll_position(WORD code, int now, int thumb, const ScrollSteps& steps);

}  // namespace user
