// Which message reports a failed file operation.
#pragma once

#include "windows.h"

// The string-table number of the message for the file error number `nErrno`
// (the C library's numbering, as GetFileErrno answers it): 0 (none known) 8,
// ENOENT 13, EACCES 9, EEXIST 10, EINVAL 11, EMFILE 12, anything else 14.
UINT FileErrorStringId(int nErrno);
