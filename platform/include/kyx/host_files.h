// Host files saved whole or not at all, for programs that keep files of their
// own by host path (an extension of this platform).
#pragma once

#include "win/files.h"

#pragma GCC visibility push(default)

// Creates (or replaces) the host file lpHostPath as _lcreat does a DOS name:
// writes go to a temporary file in the same folder, and _lclose puts it in
// place only when every write succeeded, flushed to the disk. wMode, when not
// 0, is the file's mode (0600 for a private file); with 0 an existing file
// keeps its mode and a new one gets 0666 less the umask. An existing file the
// user may not write is refused (EACCES). Answers the handle, or HFILE_ERROR
// with the error number set.
HFILE HostCreateFile(LPCSTR lpHostPath, UINT wMode);

#pragma GCC visibility pop
