// Starts another program of the desktop as WinExec does: the program gets its
// command-line text, its show command and an instance handle reserved for it
// through its environment (KY_CMDLINE, KY_SHOW, KY_INSTANCE), which the
// platform's start-up reads. The started process inherits no descriptor of
// the starting program, and it is not the starting program's child (nobody
// has to wait for it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace desktop {

class ProgramStarter {
public:
    // Names of the environment variables the start-up reads.
    static constexpr const char* kCommandLineVariable = "KY_CMDLINE";
    static constexpr const char* kShowVariable = "KY_SHOW";
    static constexpr const char* kInstanceVariable = "KY_INSTANCE";

    // Starts the program named by the first word of `command_line`. Answers
    // a value above 32 (the reserved instance handle, or 33) on success, or
    // the error codes of WinExec.
    static unsigned start(std::string_view command_line, int show);
};

}  // namespace desktop
