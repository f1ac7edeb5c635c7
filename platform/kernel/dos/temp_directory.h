// The user's private directory for temporary files.
#pragma once

#include <string>

#pragma GCC visibility push(default)

namespace kernel {

// Finds or makes the temporary directory "ky-<uid>" in $TMPDIR (or /tmp): a
// real directory (not a link) owned by this user with mode 0700; a directory
// of ours with wider permissions is narrowed to 0700. Answers 0 with its host
// path in `host_dir`, or an error number (EACCES when the name is taken by
// something that is not ours).
int private_temp_directory(std::string& host_dir);

}  // namespace kernel

#pragma GCC visibility pop
