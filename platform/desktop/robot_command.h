// What the desktop robot tool (kyrobot) does with its command line: it reaches
// any program of a desktop from outside. It reads the window directory itself
// and posts or sends messages through the desktop; everything a person does
// (keys, clicks, waiting for idle, control states, screenshots) goes to the
// robot inside the program that owns the window named.
//
//   list                              every top-level window: handle, process, class, title
//   find CLASS [TITLE]                the handle of a top-level window ("-" matches any)
//   wait CLASS [TITLE]                the same, waiting (about ten seconds at most) for it
//   gone WINDOW                       waits (as long) until the window no longer exists
//   exec COMMAND-LINE [SHOW]          starts a program on the desktop as WinExec does
//   text WINDOW                       a window's text
//   register NAME                     the number of a registered message
//   post WINDOW MESSAGE [WP [LP]]     posts a message
//   send WINDOW MESSAGE [WP [LP]]     sends a message and prints its result
//   robot WINDOW REQUEST...           hands REQUEST to the program's own robot
//   children WINDOW                   its descendants: handle, class, text
//   control WINDOW TEXT               the handle of a descendant with that text
//   rect WINDOW                       "window L T R B client L T R B" on the screen
//   scroll WINDOW                     "vert POS MIN MAX horz POS MIN MAX" of its bars
//   placement WINDOW                  minimized|maximized|normal, active=H focus=H
//   type|key|click|dblclick|idle|state|screenshot WINDOW ARGS...
//                                     the same as robot WINDOW <command> ARGS...;
//                                     idle asks again until the program is idle
//                                     (for at most about ten seconds)
//
// WINDOW is a handle (decimal or 0x hex), "@CLASS" or "@CLASS/TITLE".
// MESSAGE is a number, WM_CLOSE, WM_COMMAND, WM_QUIT, WM_TIMER, WM_USER, or
// the name of a registered message. WP and LP are numbers, windows ("@..."),
// "atom:TEXT" (a global atom added for the text; it passes to the receiver
// with the message), or "LOW,HIGH" for a value made of two words.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace desktop {

class Client;

class RobotCommand {
public:
    // Runs one command against `client`, writing results to `out` and
    // complaints to `err`. Answers the exit status: 0 done, 1 failed (no
    // such window, dead program), 2 a bad command line.
    static int run(const std::vector<std::string>& args, Client& client, std::ostream& out,
                   std::ostream& err);

    // The value of a parameter as described above, or nullopt when it is not
    // one (or names a window that does not exist).
    static std::optional<std::uint32_t> value(const std::string& text, Client& client);
    static std::optional<std::uint16_t> window(const std::string& text, Client& client);
    static std::optional<std::uint16_t> message(const std::string& text, Client& client);
};

}  // namespace desktop

#pragma GCC visibility pop
