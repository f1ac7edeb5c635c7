// Full DOS paths: a typed name completed against the current drive and
// directory, without looking at the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace kernel {

struct DosPath {
    char drive = 'C';                     // in capitals
    std::vector<std::string> components;  // typed ones as written; empty at the root

    // "C:\DIR\NAME.EXT", or "C:\" for the root; letter case as held.
    std::string text() const;
};

// Completes `name` against the current drive and that drive's current
// directory: an optional drive letter and colon, then "\" or "/" for a path
// from the root, else a path from the drive's current directory; "." is
// dropped and ".." removes the last component. An empty name, or a drive and
// colon alone, gives that drive's current directory. Answers 0, or ENOENT when
// the drive is not mapped or ".." climbs above the root, EINVAL for a colon
// anywhere but after the drive letter.
int full_dos_path(std::string_view name, DosPath& out);

}  // namespace kernel

#pragma GCC visibility pop
