// The scroll codes of WM_VSCROLL / WM_HSCROLL turned into the position they ask for.
#include <gtest/gtest.h>

#include <optional>

#include "platform/user/controls/scrollbar/scroll_codes.h"

namespace {

TEST(ScrollCodes, EachCodeAsksForItsPosition) {
    // From 10, lines of 3, pages of 20, ends at 0 and 90, the thumb at 42.
    const user::ScrollSteps steps{3, 20, 0, 90};
    struct Case {
        WORD code;
        std::optional<int> want;
    };
    const Case cases[] = {
        {SB_LINEUP, 7},
        {SB_LINEDOWN, 13},
        {SB_PAGEUP, -10},
        {SB_PAGEDOWN, 30},
        {SB_TOP, 0},
        {SB_BOTTOM, 90},
        {SB_THUMBTRACK, 42},
        {SB_THUMBPOSITION, 42},
        {SB_ENDSCROLL, std::nullopt},
        {0x7777, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(user::scroll_position(c.code, 10, 42, steps), c.want);
    }
}

TEST(ScrollCodes, TheEndsAreTheWindowsOwn) {
    EXPECT_EQ(user::scroll_position(SB_TOP, 50, 0, user::ScrollSteps{1, 1, 5, 60}), 5);
    EXPECT_EQ(user::scroll_position(SB_BOTTOM, 50, 0, user::ScrollSteps{1, 1, 5, 60}), 60);
}

}  // namespace
