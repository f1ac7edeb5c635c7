/*
 * Checks and opens files in the user's private temporary directory. check_private_temp_file() uses
 * lstat, so a link is seen as itself and rejected as not regular. It then requires this user's
 * ownership and compares the parent folder with the private directory by device and inode.
 * open_regular_file() opens non-blocking so that a FIFO cannot make it wait. For private files it
 * adds O_NOFOLLOW and requires the opened inode to equal the one checked, so a file swapped after
 * the check is refused.
 */
#include "platform/kernel/dos/private_temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/temp_directory.h"

namespace kernel {

namespace {

// The folder part of `path` ("." when it has none).
std::string folder_of(const std::string& path) {
    // "x" gives ".", "/x" gives "/", and "/tmp/ky-1000/x" gives "/tmp/ky-1000".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Checks the file's own status (already taken with lstat or fstat).
int check_status(const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) return file_errno::kAccess;
    return 0;
}

// True when `path`'s folder is the private temporary directory itself.
bool in_private_directory(const std::string& path) {
    std::string directory;
    // private_temp_directory may create the directory; if it cannot be found or made, nothing is
    // taken as inside it.
    if (private_temp_directory(directory) != 0) return false;
    struct stat expected {
    }, parent{};
    // Comparing device and inode instead of strings lets any spelling of the folder match, such as
    // a doubled slash.
    return stat(directory.c_str(), &expected) == 0 && stat(folder_of(path).c_str(), &parent) == 0 &&
           expected.st_dev == parent.st_dev && expected.st_ino == parent.st_ino;
}

}  // namespace

int check_private_temp_file(const std::string& host_path) {
    struct stat st {};
    // Every lstat failure, and an empty path, is reported as ENOENT whatever the host's reason.
    if (host_path.empty() || lstat(host_path.c_str(), &st) != 0) return file_errno::kNoEntry;
    if (int err = check_status(st)) return err;
    return in_private_directory(host_path) ? 0 : file_errno::kAccess;
}

int open_regular_file(const std::string& host_path, bool private_only) {
    struct stat checked {};
    if (private_only) {
        if (int err = check_private_temp_file(host_path)) {
            errno = err;
            return -1;
        }
        // A second lstat records the identity of the checked file, for comparison with what open()
        // actually opens.
        if (lstat(host_path.c_str(), &checked) != 0) return -1;
    }
    const int flags =
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (private_only ? O_NOFOLLOW : 0);
    const int fd = open(host_path.c_str(), flags);
    if (fd < 0) return -1;
    struct stat st {};
    bool good = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (good && private_only)
        good = check_status(st) == 0 && st.st_dev == checked.st_dev && st.st_ino == checked.st_ino;
    const int status = good ? fcntl(fd, F_GETFL) : -1;
    // Clears O_NONBLOCK so later reads block normally; every failure after open() closes the
    // descriptor and is reported as EACCES.
    if (!good || status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

int remove_private_temp_file(const std::string& host_path) {
    if (int err = check_private_temp_file(host_path)) return err;
    return unlink(host_path.c_str()) == 0 ? 0 : file_errno_from_host(errno);
}

}  // namespace kernel
