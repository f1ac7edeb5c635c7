/*
 * Ties a shared, non-blocking flock to an owned descriptor; closing the descriptor drops the lock,
 * so release and the destructor close fd_ and moves hand fd_ over.
 */
#include "platform/kernel/dos/temp_file_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include "platform/kernel/dos/private_temp_files.h"

namespace kernel {

TempFileLock::TempFileLock(int fd) : fd_(fd) {
    // If the lock is refused, for example because an exclusive lock is held, the descriptor is
    // closed at once instead of waiting.
    if (fd_ >= 0 && flock(fd_, LOCK_SH | LOCK_NB) != 0) release();
}

TempFileLock TempFileLock::hold(const std::string& host_path) {
    return TempFileLock(open_regular_file(host_path, true));
}

TempFileLock::~TempFileLock() {
    release();
}

TempFileLock::TempFileLock(TempFileLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

TempFileLock& TempFileLock::operator=(TempFileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void TempFileLock::release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace kernel
