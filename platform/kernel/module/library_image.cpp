/*
 * Owns a loaded module's dlopen handle and open file descriptor, and releases both when destroyed.
 */
#include "platform/kernel/module/library_image.h"

#include <dlfcn.h>
#include <unistd.h>

namespace kernel {

LibraryImage::LibraryImage(void* handle, int fd, std::string host_path, std::uint64_t device,
                           std::uint64_t inode)
    : handle_(handle), fd_(fd), host_path_(std::move(host_path)), device_(device), inode_(inode) {}

LibraryImage::~LibraryImage() {
    // dlclose runs before the descriptor is closed. A null handle or a negative descriptor is
    // skipped.
    if (handle_ != nullptr) dlclose(handle_);
    if (fd_ >= 0) close(fd_);
}

}  // namespace kernel
