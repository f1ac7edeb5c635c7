// Reading message boxes as a person does: what the box says, whose it is,
// which icon and buttons it has; then pressing one of them.
#pragma once

#include <string>
#include <vector>

#include "platform/user/robot/robot.h"
#include "windows.h"

namespace test {

struct ShownBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;  // MB_ICON* and the MB_OK... kind, as far as the box shows them
};

// Queues a robot step for the next time the program waits for input: it
// reads the message box that is then active into `seen` and presses the
// button `answer` (IDOK, IDCANCEL, IDYES...), or Enter when `answer` is
// kDefaultButton.
constexpr int kDefaultButton = 0;

void answer_box(user::Robot& robot, std::vector<ShownBox>& seen, int answer = IDOK);

}  // namespace test
