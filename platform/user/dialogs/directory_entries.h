// Directory listings as list boxes show them (LB_DIR, DlgDirList): file names
// in lower case, subdirectories as "[name]" (with "[..]" below a root), and
// drives as "[-c-]".
#pragma once

#include "win/user.h"

namespace user {

// Adds the entries that `pattern` and the DDL_* `attributes` select to list
// box `list` with LB_ADDSTRING. Files are listed unless DDL_EXCLUSIVE asks
// only for other kinds; DDL_DIRECTORY adds every subdirectory, DDL_DRIVES the
// mapped drives. Answers the index of the last entry added, or LB_ERR when
// nothing was added or the directory cannot be read.
int add_directory_entries(HWND list, UINT attributes, const char* pattern);

}  // namespace user
