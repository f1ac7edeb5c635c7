// The files of the user's private temporary directory that programs hand to
// each other by name (requests and responses): what may be opened or deleted
// when another program names it.
#pragma once

#include <string>

#pragma GCC visibility push(default)

namespace kernel {

// Answers 0 when `host_path` names a regular file (not a link) owned by this
// user, directly inside the private temporary directory; otherwise ENOENT
// when nothing is there, EACCES for anything else (a folder, a FIFO, a
// device, a link, another user's file, a file elsewhere).
int check_private_temp_file(const std::string& host_path);

// Opens `host_path` for reading without ever waiting on it: the file is
// opened non-blocking and refused (EACCES) unless it is a regular file, then
// switched back to blocking reads. With `private_only` it must also pass
// check_private_temp_file, and the file opened must be the one checked.
// Answers the descriptor (close-on-exec), or -1 with errno set.
int open_regular_file(const std::string& host_path, bool private_only);

// Deletes `host_path` when it passes check_private_temp_file; answers 0 or
// the error number of the check or of the deletion. Nothing else is deleted.
int remove_private_temp_file(const std::string& host_path);

}  // namespace kernel

#pragma GCC visibility pop
