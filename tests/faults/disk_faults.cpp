/*
 * Replaces write, pwrite, fsync and rename in the platform's system-call table with versions that
 * fail the way the chosen fault says, and keeps the host's other calls. A DiskFault's constructor
 * resets the shared state (the fault, whether the half write was taken, its count) and hands the
 * changed table to its SystemCallsOverride member. The state is file-global, so every DiskFault
 * shares it, and the process total never resets.
 */
#include "tests/faults/disk_faults.h"

#include <cerrno>

namespace test {

namespace {

Fault g_fault = Fault::kNoSpace;
// Set once kShortWrite has cut one write in half; every write after that takes nothing.
bool g_short_taken = false;
int g_injected = 0;
// Unlike g_injected, never reset: it counts across every DiskFault of the process.
int g_total = 0;

// Answers as a failed system call does: -1 with errno set, e.g. ENOSPC for kNoSpace.
int count_and_fail(int number) {
    ++g_injected;
    ++g_total;
    errno = number;
    return -1;
}

// Answers how many of `size` bytes a write may take, or -1 (errno set).
ssize_t allowance(std::size_t size) {
    // kFlushFails and kRenameFails fall to the default branch, so under them writes take all their
    // bytes. Under kShortWrite a 10-byte write takes 5 and the next takes 0; a 1-byte write takes
    // 0 without using up the half write.
    switch (g_fault) {
        case Fault::kNoSpace:
        case Fault::kIoError:
        case Fault::kTooLarge:
            return count_and_fail(fault_errno(g_fault));
        case Fault::kShortWrite:
            ++g_injected;
            ++g_total;
            // 0 with errno untouched: the caller sees a write of no bytes, not an error.
            if (g_short_taken || size < 2) return 0;
            g_short_taken = true;
            return static_cast<ssize_t>(size / 2);
        default:
            return static_cast<ssize_t>(size);
    }
}

ssize_t faulty_write(int fd, const void* data, std::size_t size) {
    const ssize_t allowed = allowance(size);
    // -1 or 0 is answered without calling the host; otherwise the host writes only the allowed
    // bytes and its own answer goes back.
    if (allowed <= 0) return allowed;
    return kernel::host_system_calls().write(fd, data, static_cast<std::size_t>(allowed));
}

ssize_t faulty_pwrite(int fd, const void* data, std::size_t size, off_t offset) {
    const ssize_t allowed = allowance(size);
    if (allowed <= 0) return allowed;
    return kernel::host_system_calls().pwrite(fd, data, static_cast<std::size_t>(allowed), offset);
}

int faulty_fsync(int fd) {
    if (g_fault == Fault::kFlushFails) return count_and_fail(EIO);
    return kernel::host_system_calls().fsync(fd);
}

int faulty_rename(const char* from, const char* to) {
    if (g_fault == Fault::kRenameFails) return count_and_fail(EIO);
    return kernel::host_system_calls().rename(from, to);
}

// Starts from the host's table, so only these four calls change; g_total is left as it is.
kernel::SystemCalls faulty_calls(Fault fault) {
    g_fault = fault;
    g_short_taken = false;
    g_injected = 0;
    kernel::SystemCalls calls = kernel::host_system_calls();
    calls.write = &faulty_write;
    calls.pwrite = &faulty_pwrite;
    calls.fsync = &faulty_fsync;
    calls.rename = &faulty_rename;
    return calls;
}

}  // namespace

std::string fault_name(Fault fault) {
    switch (fault) {
        case Fault::kNoSpace:
            return "NoSpace";
        case Fault::kIoError:
            return "IoError";
        case Fault::kTooLarge:
            return "TooLarge";
        case Fault::kShortWrite:
            return "ShortWrite";
        case Fault::kFlushFails:
            return "FlushFails";
        case Fault::kRenameFails:
            return "RenameFails";
    }
    return "?";
}

// kShortWrite answers ENOSPC, the number the save tests expect to be reported once a write is cut
// short; flush and rename faults fall to EIO.
int fault_errno(Fault fault) {
    switch (fault) {
        case Fault::kNoSpace:
        case Fault::kShortWrite:
            return ENOSPC;
        case Fault::kTooLarge:
            return EFBIG;
        default:
            return EIO;
    }
}

// faulty_calls runs while override_ is built, so the state is reset before the table is handed
// over.
DiskFault::DiskFault(Fault fault) : override_(faulty_calls(fault)) {}

DiskFault::~DiskFault() = default;

// Reads the shared count, which restarts with whichever DiskFault was made last.
int DiskFault::injected() const {
    return g_injected;
}

int DiskFault::total() {
    return g_total;
}

}  // namespace test
