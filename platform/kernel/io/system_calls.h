// The host system calls through which the platform and its programs write
// files: one table of function pointers, so that a test can stand in for the
// disk (make it full, fail, or take fewer bytes than asked) on every write
// path at once.
//
// Contract of every entry: the POSIX call of the same name. It answers -1 with
// errno set on failure; write and pwrite may answer fewer bytes than asked (a
// short write) and their callers write the rest or treat 0 as a full disk.
// Entries are called from any thread; a replacement must be safe for that and
// is installed only while no file is being written (tests install one for the
// span of a case with SystemCallsOverride and the defaults come back after).
#pragma once

#include <sys/types.h>

#include <cstddef>

#pragma GCC visibility push(default)

namespace kernel {

struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    ssize_t (*pwrite)(int fd, const void* data, std::size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t length);
    int (*rename)(const char* from, const char* to);
    int (*close)(int fd);
};

// The table in use.
SystemCalls& system_calls();
// The host's own calls.
const SystemCalls& host_system_calls();

// Writes all `size` bytes at the file's position through the table, going on
// after short writes. Answers the bytes written: `size`, or fewer with errno
// set (ENOSPC when a write took nothing without naming an error).
std::size_t write_fully(int fd, const void* data, std::size_t size);

// Installs a table for its lifetime and puts the previous one back after.
class SystemCallsOverride {
public:
    explicit SystemCallsOverride(const SystemCalls& calls) : saved_(system_calls()) {
        system_calls() = calls;
    }
    ~SystemCallsOverride() { system_calls() = saved_; }
    SystemCallsOverride(const SystemCallsOverride&) = delete;
    SystemCallsOverride& operator=(const SystemCallsOverride&) = delete;

private:
    SystemCalls saved_;
};

}  // namespace kernel

#pragma GCC visibility pop
