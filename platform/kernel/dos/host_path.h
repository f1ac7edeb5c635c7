// From host paths to DOS names: what program start-up uses to hand host file
// names from its command line to a program that speaks DOS names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace kernel {

// The DOS name of a host path (absolute, or relative to the host's working
// directory): the drive whose root is the deepest one containing it, then
// the DOS name (8.3 name or alias, in capitals) of each existing component;
// components that do not exist yet are kept as written. Answers nothing when
// no drive contains the path. The drive root itself gives "X:\".
std::optional<std::string> host_to_dos_path(std::string_view host_path);
// The same against the given drive roots (index 0 for A:; empty for unmapped).
std::optional<std::string> host_to_dos_path(std::string_view host_path,
                                            const std::array<std::string, 26>& roots);

// True when a command-line argument is a switch: it begins with "/" or "-"
// and holds no further "/" ("/s+", "-x", "/O:FILE"). "/tmp/a.sql" is a path.
bool is_command_switch(std::string_view argument);
// True when a command-line argument is already a DOS name: it begins with a
// drive letter and a colon, or it holds a backslash.
bool is_dos_style_path(std::string_view argument);

// The command line a program receives, from the host's arguments (without
// the program name): switches and DOS-style names pass unchanged, every other
// argument is taken as a host path and replaced by its DOS name (left
// unchanged when no drive contains it). Arguments are joined with one blank.
std::string translate_command_line(const std::vector<std::string>& arguments);

}  // namespace kernel

#pragma GCC visibility pop
