// The robot's requests in words, as kyrobot sends them from outside:
//   "text H", "state H", "children H", "control H TEXT", "type H TEXT",
//   "key H COMBO", "click H [X Y]", "dblclick H [X Y]", "idle H",
//   "screenshot H PATH", "rect H", "scroll H", "placement H".
// H is a window handle in decimal; what follows the one blank after it is
// taken byte for byte (TEXT of "type" may hold leading blanks and line breaks).
// Input goes into the queue as a person makes it; the program handles it once
// the request has been answered.
#pragma once

#include <string>
#include <string_view>

#include "platform/user/robot/robot.h"

#pragma GCC visibility push(default)

namespace user {

// Carries out `request` with `robot`; answers the reply text, which begins
// with "error" when the request could not be carried out (then nothing was
// done).
//
// The answer of "state H" is lines: first "enabled=E visible=V focused=F",
// then " checked=C" and " selection=FIRST,END" where the window knows them;
// then one line per item of a list, "item TEXT", or of an open menu,
// "item grayed=G disabled=D checked=C TEXT" (each 0 or 1; a separator's TEXT
// is empty).
// "rect H" answers "window L T R B client L T R B", the window's and its
// client area's rectangles on the screen; "scroll H" answers "vert POS MIN MAX
// horz POS MIN MAX", its scroll bars; "placement H" answers "minimized",
// "maximized" or "normal", then " active=A focus=F", the program's active and
// focus windows (0 for none).
std::string answer_robot_request(Robot& robot, std::string_view request);

}  // namespace user

#pragma GCC visibility pop
