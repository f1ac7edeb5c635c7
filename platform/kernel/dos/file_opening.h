// Opening and creating files by DOS name, shared by _lopen, _lcreat and OpenFile.
#pragma once

#include <sys/stat.h>

#include <string_view>

namespace kernel {

// Opens the existing file `name` with access mode `mode & 3` (0 read, 1
// write, 2 read and write; sharing bits ignored) and gives it a DOS handle.
// Fills `info` (when not null) with the file's status. Answers the handle, or
// -1 with the file error number set: ENOENT missing, EACCES refused or a
// directory, EINVAL a bad mode, EMFILE no free handle.
int open_dos_file(std::string_view name, int mode, struct stat* info);

// Creates the file `name` (as typed, in the directory its path resolves to)
// or empties the existing file it names, and opens it with access mode
// `mode & 3` (read-only is taken as read and write). `attribute` bit 0 makes
// a new file read-only for later opens. The content is written to a
// temporary file beside it, which the handle's close renames into place (see
// _lclose); an existing file this user may not write is refused with EACCES.
// Answers the handle or -1 as above.
int create_dos_file(std::string_view name, int mode, int attribute, struct stat* info);

}  // namespace kernel
