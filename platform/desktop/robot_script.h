// The robot tool's script mode: robot commands read one a line, each with the
// words it has on the command line, run over one connection to the desktop.
// After each command's usual output comes a line "ok MICROSECONDS" or
// "failed MICROSECONDS", the time that command took, and the output is
// flushed, so that another program can drive the tool line by line.
//
// A line's words are separated by blanks; double or single quotes group
// words with their blanks, and inside double quotes \n, \t, \" and \\ stand
// for a line break, a tab, a quote and a backslash. Empty lines and lines
// starting with # are skipped.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/client.h"

#pragma GCC visibility push(default)

namespace desktop {

class RobotScript {
public:
    // The words of one line; nullopt when a quote is left open.
    static std::optional<std::vector<std::string>> split(const std::string& line);

    // Runs every command of `in` on the desktop of `options`; answers 0 when
    // every command was done, 1 when one failed, 2 when a line was bad.
    static int run(Client::Options options, std::istream& in, std::ostream& out, std::ostream& err);
};

}  // namespace desktop

#pragma GCC visibility pop
