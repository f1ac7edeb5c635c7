// The error number of the last failed file operation, in the numbering of
// the C library of the period (ENOENT 2, EACCES 13, EEXIST 17, EINVAL 22,
// EMFILE 24, ERANGE 34), kept per thread so that each task sees its own.
#pragma once

namespace kernel {

// The C library's error numbers the file services answer with. On this host
// they have the same values; they are spelled out so the table does not depend
// on the host.
namespace file_errno {
constexpr int kNone = 0;
constexpr int kNoEntry = 2;       // ENOENT
constexpr int kAccess = 13;       // EACCES
constexpr int kExists = 17;       // EEXIST
constexpr int kInvalid = 22;      // EINVAL
constexpr int kTooManyOpen = 24;  // EMFILE
constexpr int kRange = 34;        // ERANGE
}  // namespace file_errno

// The last error number set by a file service on this thread (0 when the last
// service succeeded or gave no number).
int last_file_error();
// Sets it; every file service sets 0 when it starts and its number when it fails.
void set_last_file_error(int number);
// Maps a host errno value to the numbering above: missing names and paths give
// ENOENT, refusals give EACCES, too many open files EMFILE, names too long
// ERANGE; any other value is answered unchanged.
int file_errno_from_host(int host_errno);
// The DOS error code that OpenFile reports in OFSTRUCT.nErrCode for an error
// number: 2 file not found, 4 too many open files, 5 access denied, 0x50 file
// exists, 0x1F general failure for anything else (0 for 0).
int dos_error_code(int number);

}  // namespace kernel
