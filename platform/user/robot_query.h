// The question the robot asks a window about its state. Each window answers
// for itself: the default processing answers what every window has (text,
// enabled, visible, focused); controls add what only they know (a button's
// check, an edit control's selection, a list box's items) by handling
// kRobotQuery in their procedures and falling back to DefWindowProc.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

#pragma GCC visibility push(default)

namespace user {

// wParam: a RobotQuery::Kind; lParam: a RobotAnswer* to fill. The window
// answers TRUE when it filled the answer.
constexpr UINT kRobotQuery = 0x03FE;

struct RobotQuery {
    enum Kind : WPARAM {
        Text = 1,       // text: the window's text as a person reads it
        Enabled = 2,    // value: 1 or 0
        Visible = 3,    // value: 1 or 0
        Focused = 4,    // value: 1 when the window has the focus
        Checked = 5,    // value: 0 unchecked, 1 checked, 2 indeterminate
        Selection = 6,  // value, value2: first and past-last selected character
        Items = 7,      // items: the lines of a list; value: the selected index or -1
                        // (an open menu also fills states)
    };
};

struct RobotAnswer {
    std::string text;
    long value = 0;
    long value2 = 0;
    std::vector<std::string> items;
    // Items of an open menu: each item's MF_GRAYED, MF_DISABLED and MF_CHECKED flags.
    std::vector<long> states;
};

}  // namespace user

#pragma GCC visibility pop
