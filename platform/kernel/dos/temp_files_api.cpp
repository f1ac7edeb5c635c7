// The private temporary folder by host path for programs (kyx/temp_files.h).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "kyx/temp_files.h"
#include "platform/kernel/dos/private_temp_files.h"
#include "platform/kernel/dos/temp_directory.h"
#include "platform/kernel/dos/temp_file_lock.h"

// Answers the path's length without its terminating zero, so the buffer must hold one byte more: a
// 20-character folder needs cbHostPath of at least 21, or the answer is 0 with ERANGE.
int GetPrivateTempFolder(LPSTR lpHostPath, int cbHostPath) {
    std::string folder;
    if (int err = kernel::private_temp_directory(folder)) {
        errno = err;
        return 0;
    }
    if (lpHostPath == nullptr || cbHostPath <= 0 ||
        folder.size() >= static_cast<std::size_t>(cbHostPath)) {
        errno = ERANGE;
        return 0;
    }
    std::memcpy(lpHostPath, folder.c_str(), folder.size() + 1);
    return static_cast<int>(folder.size());
}

int OpenHostFileForReading(LPCSTR lpHostPath, BOOL fPrivateOnly) {
    if (lpHostPath == nullptr) {
        errno = EINVAL;
        return -1;
    }
    return kernel::open_regular_file(lpHostPath, fPrivateOnly != FALSE);
}

int DeleteHostTempFile(LPCSTR lpHostPath) {
    if (lpHostPath == nullptr) return EINVAL;
    return kernel::remove_private_temp_file(lpHostPath);
}

int HoldTempFileDescriptor(int fd) {
    // The temporary lock object locks the descriptor, and take() hands it back still locked. A
    // negative fd or a refused lock yields -1.
    return kernel::TempFileLock(fd).take();
}

int HoldTempFile(LPCSTR lpHostPath) {
    // A failed open passes -1 on; the lock constructor leaves that unlocked, so the answer is -1.
    return HoldTempFileDescriptor(OpenHostFileForReading(lpHostPath, TRUE));
}

void ReleaseTempFile(int fd) {
    if (fd >= 0) ::close(fd);
}
