/*
 * Maps an SB_* code to a new position: line and page codes step from now by the given sizes, the
 * end codes take the fixed positions, the thumb codes take thumb, and any other code gives no
 * position.
 */
#include "platform/user/controls/scrollbar/scroll_codes.h"

namespace user {

std::optional<int> scroll_position(WORD code, int now, int thumb, const ScrollSteps& steps) {
    switch (code) {
        case SB_LINEUP:
            return now - steps.line;
        case SB_LINEDOWN:
            return now + steps.line;
        case SB_PAGEUP:
            return now - steps.page;
        case SB_PAGEDOWN:
            return now + steps.page;
        case SB_TOP:
            return steps.first;
        case SB_BOTTOM:
            return steps.last;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return thumb;
        default:
            return std::nullopt;
    }
}

}  // namespace user
