#include "pad/file_error_string.h"

UINT FileErrorStringId(int nErrno) {
    switch (nErrno) {
        case 0:
            return 8;  // "%s is not a valid file name"
        case ENOENT:
            return 13;  // "%s cannot be found"
        case EACCES:
            return 9;  // "Permission setting of %s does not allow access"
        case EEXIST:
            return 10;  // "%s already exists"
        case EINVAL:
            return 11;  // "%s is not a valid file name"
        case EMFILE:
            return 12;  // "Too many open files: cannot open %s"
        default:
            return 14;  // "While attempting to open %s an unknown system error occurred"
    }
}
