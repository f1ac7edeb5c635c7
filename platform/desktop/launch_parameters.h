// What a program is started with, as the platform's start-up hands it to the
// entry point: the command-line text, the show command, and the instance
// handle reserved by the program that started it (WinExec). A program
// started from a shell gets its arguments joined by blanks and SW_SHOWNORMAL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace desktop {

struct LaunchParameters {
    std::string command_line;
    int show = 1;  // SW_SHOWNORMAL
    std::uint16_t reserved_instance = 0;
    // True when the text came from the program that started this one (it is
    // then already in DOS terms); false when it was made from `arguments`.
    bool from_starter = false;
    std::vector<std::string> arguments;  // the host's arguments after the program name

    // Reads the parameters from the environment that WinExec sets, or from
    // `argv` without it, and removes those variables so that the program's
    // own children do not see them.
    static LaunchParameters take(int argc, char** argv);
};

}  // namespace desktop

#pragma GCC visibility pop
