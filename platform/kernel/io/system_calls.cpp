/*
 * Keeps one mutable table, first filled with the host calls, that system_calls() returns for
 * replacing. write_fully loops through its write entry.
 */
#include "platform/kernel/io/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kernel {

namespace {

int host_open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

const SystemCalls kHost = {&host_open,   &::write,  &::pwrite, &::fsync,
                           &::ftruncate, &::rename, &::close};

}  // namespace

SystemCalls& system_calls() {
    static SystemCalls table = kHost;
    return table;
}

const SystemCalls& host_system_calls() {
    return kHost;
}

std::size_t write_fully(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = system_calls().write(fd, bytes + done, size - done);
        // A call interrupted by a signal is retried. An answer of 0 becomes ENOSPC, so the caller
        // sees a reason for the shortfall.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace kernel
