// Cleaning the private temporary directory of what programs that have gone
// left behind.
#pragma once

#include <functional>
#include <string>

#pragma GCC visibility push(default)

namespace kernel {

// How long a file is left alone after it was last written: the moment
// between a file's creation and its first lock or message.
constexpr int kLeftoverGraceSeconds = 30;

// Deletes the files of the private temporary directory whose names match
// `pattern` (shell wildcards, e.g. "DBA?????.RSP") and that belong to no
// running program: each passes check_private_temp_file, no program holds a
// TempFileLock on it, it was last written more than `grace_seconds` ago, and
// `in_flight` (when given; it takes the host path) does not say that a
// message still names it. The file is deleted under a lock of its own, so
// nobody can take it meanwhile. Answers the number of files deleted.
int remove_temp_leftovers(const std::string& pattern, int grace_seconds,
                          const std::function<bool(const std::string&)>& in_flight);

}  // namespace kernel

#pragma GCC visibility pop
