// The mouse wheel's turns as lines to scroll: three lines a notch
// (WHEEL_DELTA), a part of a notch kept until the parts make a whole one.
#pragma once

#include "win/user.h"

namespace user {

class WheelTurns {
public:
    static constexpr int kLinesPerNotch = 3;

    // Adds a turn (WM_MOUSEWHEEL's wParam as a signed value, positive away
    // from the user) and answers the lines to scroll: negative towards the
    // start, positive towards the end.
    int lines(int delta) {
        // A turn the other way drops what was left of the last one.
        if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
        rest_ += delta;
        const int notches = rest_ / WHEEL_DELTA;
        rest_ -= notches * WHEEL_DELTA;
        return -notches * kLinesPerNotch;
    }

private:
    int rest_ = 0;
};

}  // namespace user
