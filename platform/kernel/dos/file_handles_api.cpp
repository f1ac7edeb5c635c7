// The DOS handle file functions of the API.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/file_opening.h"
#include "platform/kernel/dos/handle_table.h"
#include "platform/kernel/io/system_calls.h"
#include "win/files.h"

using kernel::file_errno_from_host;
using kernel::HandleTable;
using kernel::set_last_file_error;

namespace {

// HFILE_ERROR seen as a UINT, the count _lread and _lwrite answer on failure.
constexpr UINT kCountError = static_cast<UINT>(HFILE_ERROR);
// The number reported for a handle that is not open.
constexpr int kBadHandle = 9;  // EBADF

// The host descriptor of an open handle; sets EBADF and answers -1 when the
// handle is not open.
int host_fd(HFILE hFile) {
    const int fd = HandleTable::instance().fd(hFile);
    // Only sets the error; each caller still checks for -1 and returns its own failure value.
    if (fd < 0) set_last_file_error(kBadHandle);
    return fd;
}

}  // namespace

HFILE _lopen(LPCSTR lpPathName, int iReadWrite) {
    // Each entry point clears the error first; open_dos_file and create_dos_file set it on
    // failure.
    set_last_file_error(0);
    return kernel::open_dos_file(lpPathName, iReadWrite, nullptr);
}

HFILE _lcreat(LPCSTR lpPathName, int iAttribute) {
    set_last_file_error(0);
    // Access is always read and write here; bit 0 of iAttribute makes a new file read-only for
    // later opens.
    return kernel::create_dos_file(lpPathName, OF_READWRITE, iAttribute, nullptr);
}

UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT wBytes) {
    set_last_file_error(0);
    const int fd = host_fd(hFile);
    if (fd < 0) return kCountError;
    // A null buffer is accepted only with a zero count, which reads nothing.
    if (wBytes != 0 && lpBuffer == nullptr) {
        set_last_file_error(kernel::file_errno::kInvalid);
        return kCountError;
    }
    auto* out = static_cast<char*>(lpBuffer);
    UINT done = 0;
    // read may return fewer bytes than asked, so the loop repeats until the count is met. EINTR
    // retries, and a 0 return (end of file) stops early. Asking 100 bytes with 30 left answers 30.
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
    // A zero-byte write sets the file's length to the current position through
    // system_calls().ftruncate, instead of writing.
    if (wBytes == 0) {
        const off_t position = lseek(fd, 0, SEEK_CUR);
        if (position < 0 || kernel::system_calls().ftruncate(fd, position) != 0) {
            const int err = errno;
            // The failure is noted on the handle's save, if it has one, so its close keeps the old
            // file.
            HandleTable::instance().fail_save(hFile, err);
            set_last_file_error(file_errno_from_host(err));
            return kCountError;
        }
        return 0;
    }
    if (lpBuffer == nullptr) {
        HandleTable::instance().fail_save(hFile, EINVAL);
        set_last_file_error(kernel::file_errno::kInvalid);
        return kCountError;
    }
    // A write that comes up short (a full disk, a file-size limit, an I/O
    // error) spoils a save in progress: its close then keeps the old file.
    const auto done = static_cast<UINT>(kernel::write_fully(fd, lpBuffer, wBytes));
    if (done < wBytes) {
        const int err = errno;
        HandleTable::instance().fail_save(hFile, err);
        set_last_file_error(file_errno_from_host(err));
        // errno is captured before fail_save and set_last_file_error run. A short write still
        // answers the partial count; only a write of nothing answers the error value.
        return done == 0 ? kCountError : done;
    }
    return done;
}

LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
    set_last_file_error(0);
    const int fd = host_fd(hFile);
    if (fd < 0) return HFILE_ERROR;
    int whence;
    switch (iOrigin) {
        // Origins 0, 1 and 2 map to SEEK_SET, SEEK_CUR and SEEK_END; any other origin is EINVAL.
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
    std::unique_ptr<kernel::AtomicFile> save;
    // The handle is freed before any commit, so it is gone even when the commit below fails.
    const int fd = HandleTable::instance().remove(hFile, save);
    if (fd < 0) {
        set_last_file_error(kBadHandle);
        return HFILE_ERROR;
    }
    // A plain handle's descriptor is the caller's to close; a handle with a save hands its
    // descriptor to the AtomicFile.
    if (!save) {
        close(fd);
        return 0;
    }
    // commit() answers a host errno, which is mapped into the file numbering.
    if (int err = save->commit()) {
        set_last_file_error(file_errno_from_host(err));
        return HFILE_ERROR;
    }
    return 0;
}

int GetFileErrno(void) {
    return kernel::last_file_error();
}

// Lets a program set the number directly, for example back to 0.
void SetFileErrno(int nErrno) {
    set_last_file_error(nErrno);
}
