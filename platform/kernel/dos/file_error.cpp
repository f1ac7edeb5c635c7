/*
 * Keeps the last file error number in a thread_local, so each thread reads only what its own calls
 * set. Also converts host errno values into the file numbering, and that numbering into DOS error
 * codes.
 */
#include "platform/kernel/dos/file_error.h"

#include <cerrno>

namespace kernel {

namespace {
thread_local int t_last_error = 0;
}

int last_file_error() {
    return t_last_error;
}

void set_last_file_error(int number) {
    t_last_error = number;
}

int file_errno_from_host(int host_errno) {
    switch (host_errno) {
        case 0:
            return file_errno::kNone;
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
            return file_errno::kNoEntry;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return file_errno::kAccess;
        case EEXIST:
            return file_errno::kExists;
        case EINVAL:
            return file_errno::kInvalid;
        case EMFILE:
        case ENFILE:
            return file_errno::kTooManyOpen;
        case ENAMETOOLONG:
            return file_errno::kRange;
        default:
            // Unlisted host values pass through unchanged, so the stored number may be a host
            // value outside the named constants.
            return host_errno;
    }
}

int dos_error_code(int number) {
    switch (number) {
        case file_errno::kNone:
            return 0;
        case file_errno::kNoEntry:
            return 0x02;
        case file_errno::kTooManyOpen:
            return 0x04;
        case file_errno::kAccess:
            return 0x05;
        case file_errno::kExists:
            return 0x50;
        default:
            // EINVAL, ERANGE and every other unlisted number all give 0x1F.
            return 0x1F;
    }
}

}  // namespace kernel
