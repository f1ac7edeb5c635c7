// A program's claim on a file of the private temporary directory.
#pragma once

#include <string>

#pragma GCC visibility push(default)

namespace kernel {

// Marks a file as in use by this program: a shared lock on the file, held
// from when the program takes the file until it hands it on or deletes it.
// The system drops it when the program ends, however it ends, so a file
// that nobody holds and no message names belongs to a program that is gone
// (see remove_temp_leftovers). Move-only; released when destroyed.
class TempFileLock {
public:
    TempFileLock() = default;
    // Takes over the open descriptor `fd` (closed with the lock) and locks
    // its file; held() is false when the file is being removed as a leftover.
    explicit TempFileLock(int fd);
    // Opens `host_path` as open_regular_file(path, true) does and locks it;
    // held() is false when that fails.
    static TempFileLock hold(const std::string& host_path);
    ~TempFileLock();
    TempFileLock(TempFileLock&& other) noexcept;
    TempFileLock& operator=(TempFileLock&& other) noexcept;
    TempFileLock(const TempFileLock&) = delete;
    TempFileLock& operator=(const TempFileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // The locked file's descriptor (-1 when none), for reading it.
    int fd() const { return fd_; }
    void release();
    // Hands the descriptor, still locked, to the caller, who closes it to let
    // go; answers it (-1 when none). The lock object holds nothing after.
    int take() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

}  // namespace kernel

#pragma GCC visibility pop
