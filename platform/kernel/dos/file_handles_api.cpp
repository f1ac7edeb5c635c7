// The DOS handle file functions of the API.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/file_opening.h"
#include "platform/kernel/dos/handle_table.h"
#include "win/files.h"

using kernel::file_errno_from_host;
using kernel::HandleTable;
using kernel::set_last_file_error;

namespace {

constexpr UINT kCountError = static_cast<UINT>(HFILE_ERROR);
constexpr int kBadHandle = 9;  // EBADF

// The host descriptor of an open handle; sets EBADF and answers -1 when the
// handle is not open.
int host_fd(HFILE hFile) {
    const int fd = HandleTable::instance().fd(hFile);
    if (fd < 0) set_last_file_error(kBadHandle);
    return fd;
}

}  // namespace

HFILE _lopen(LPCSTR lpPathName, int iReadWrite) {
    set_last_file_error(0);
    return kernel::open_dos_file(lpPathName, iReadWrite, nullptr);
}

HFILE _lcreat(LPCSTR lpPathName, int iAttribute) {
    set_last_file_error(0);
    return kernel::create_dos_file(lpPathName, OF_READWRITE, iAttribute, nullptr);
}

UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT wBytes) {
    set_last_file_error(0);
    const int fd = host_fd(hFile);
    if (fd < 0) return kCountError;
    if (wBytes != 0 && lpBuffer == nullptr) {
        set_last_file_error(kernel::file_errno::kInvalid);
        return kCountError;
    }
    auto* out = static_cast<char*>(lpBuffer);
    UINT done = 0;
    while (done < wBytes) {
        const ssize_t n = read(fd, out + done, wBytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            set_last_file_error(file_errno_from_host(errno));
            return kCountError;
        }
        if (n == 0) break;
        done = static_cast<UINT>(done + n);
    }
    return done;
}

UINT _lwrite(HFILE hFile, const void* lpBuffer, UINT wBytes) {
    set_last_file_error(0);
    const int fd = host_fd(hFile);
    if (fd < 0) return kCountError;
    if (wBytes == 0) {
        const off_t position = lseek(fd, 0, SEEK_CUR);
        if (position < 0 || ftruncate(fd, position) != 0) {
            set_last_file_error(file_errno_from_host(errno));
            return kCountError;
        }
        return 0;
    }
    if (lpBuffer == nullptr) {
        set_last_file_error(kernel::file_errno::kInvalid);
        return kCountError;
    }
    const auto* in = static_cast<const char*>(lpBuffer);
    UINT done = 0;
    while (done < wBytes) {
        const ssize_t n = write(fd, in + done, wBytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            set_last_file_error(file_errno_from_host(errno));
            return done == 0 ? kCountError : done;
        }
        done = static_cast<UINT>(done + n);
    }
    return done;
}

LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
    set_last_file_error(0);
    const int fd = host_fd(hFile);
    if (fd < 0) return HFILE_ERROR;
    int whence;
    switch (iOrigin) {
        case 0:
            whence = SEEK_SET;
            break;
        case 1:
            whence = SEEK_CUR;
            break;
        case 2:
            whence = SEEK_END;
            break;
        default:
            set_last_file_error(kernel::file_errno::kInvalid);
            return HFILE_ERROR;
    }
    const off_t position = lseek(fd, lOffset, whence);
    if (position < 0) {
        set_last_file_error(file_errno_from_host(errno));
        return HFILE_ERROR;
    }
    if (position > INT32_MAX) {
        set_last_file_error(kernel::file_errno::kInvalid);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE hFile) {
    set_last_file_error(0);
    const int fd = HandleTable::instance().remove(hFile);
    if (fd < 0) {
        set_last_file_error(kBadHandle);
        return HFILE_ERROR;
    }
    close(fd);
    return 0;
}

int GetFileErrno(void) {
    return kernel::last_file_error();
}

void SetFileErrno(int nErrno) {
    set_last_file_error(nErrno);
}
