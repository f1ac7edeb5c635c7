/*
 * Finds or creates the per-user directory "ky-<euid>" under $TMPDIR, or /tmp when that is unset or
 * empty. It accepts the directory only when lstat shows a real directory owned by this user, and
 * it narrows any group or other permissions to 0700.
 */
#include "platform/kernel/dos/temp_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/kernel/dos/file_error.h"

namespace kernel {

int private_temp_directory(std::string& host_dir) {
    const char* base = std::getenv("TMPDIR");
    std::string dir = (base && *base) ? base : "/tmp";
    // Trailing slashes are dropped so the name joins cleanly: "/tmp/" becomes "/tmp", while "/"
    // stays as it is.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    dir += "/ky-" + std::to_string(geteuid());
    // EEXIST is accepted because the directory may be left from earlier; the lstat below decides
    // whether what is there is ours.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return file_errno_from_host(errno);
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) return file_errno_from_host(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return file_errno::kAccess;
    // Only group and other bits are looked at; a chmod failure makes the directory unusable and
    // answers EACCES.
    if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) return file_errno::kAccess;
    host_dir = dir;
    return 0;
}

}  // namespace kernel
