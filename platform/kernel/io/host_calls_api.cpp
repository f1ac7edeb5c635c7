// The host calls for programs' own files, through the table of system calls
// (kyx/host_calls.h).
#include "kyx/host_calls.h"
#include "platform/kernel/io/system_calls.h"

// Each call forwards to the current system-call table, so a SystemCallsOverride installed by a
// test also covers programs' own host files.
int HostOpen(const char* lpHostPath, int nFlags, mode_t wMode) {
    return kernel::system_calls().open(lpHostPath, nFlags, wMode);
}

// Short writes reach the caller unchanged, unlike with write_fully; the caller writes the rest.
ssize_t HostWrite(int fd, const void* lpData, std::size_t cbData) {
    return kernel::system_calls().write(fd, lpData, cbData);
}

ssize_t HostPwrite(int fd, const void* lpData, std::size_t cbData, off_t lOffset) {
    return kernel::system_calls().pwrite(fd, lpData, cbData, lOffset);
}

int HostFsync(int fd) {
    return kernel::system_calls().fsync(fd);
}

int HostFtruncate(int fd, off_t lLength) {
    return kernel::system_calls().ftruncate(fd, lLength);
}

int HostRename(const char* lpFrom, const char* lpTo) {
    return kernel::system_calls().rename(lpFrom, lpTo);
}

int HostClose(int fd) {
    return kernel::system_calls().close(fd);
}
