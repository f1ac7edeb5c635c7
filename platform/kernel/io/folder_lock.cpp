/*
 * Opens the folder part of a path, kept with its trailing slash or "." for a bare name, and waits
 * for an exclusive flock that closing in the destructor drops.
 */
#include "platform/kernel/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kernel {

FolderLock::FolderLock(const std::string& file_path) {
    const auto slash = file_path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : file_path.substr(0, slash + 1);
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace kernel
