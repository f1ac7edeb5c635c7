/*
 * Opens or creates files named in DOS form and registers their descriptors in the handle table.
 * Every failure goes through fail(), which sets the thread's file error and answers -1.
 * open_dos_file resolves an existing name and opens the host file directly. create_dos_file
 * resolves a name that may be missing and starts an AtomicFile, whose descriptor and save enter
 * the table together.
 */
#include "platform/kernel/dos/file_opening.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/handle_table.h"
#include "platform/kernel/dos/name_resolver.h"
#include "platform/kernel/io/atomic_file.h"

namespace kernel {

namespace {

int fail(int number) {
    set_last_file_error(number);
    return -1;
}

// Gives the open descriptor `fd` a handle, closing it when none is free.
int take_handle(int fd, struct stat* info) {
    struct stat st {};
    // The table does not own the descriptor yet, so each failure path here closes it; a directory
    // is refused with EACCES.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return fail(file_errno::kAccess);
    }
    const int handle = HandleTable::instance().add(fd);
    if (handle < 0) {
        close(fd);
        return fail(file_errno::kTooManyOpen);
    }
    // info is filled only when a handle was given.
    if (info) *info = st;
    return handle;
}

}  // namespace

int open_dos_file(std::string_view name, int mode, struct stat* info) {
    int access;
    // Only the low two bits choose access; 3 is EINVAL and higher bits are ignored.
    switch (mode & 3) {
        case 0:
            access = O_RDONLY;
            break;
        case 1:
            access = O_WRONLY;
            break;
        case 2:
            access = O_RDWR;
            break;
        default:
            return fail(file_errno::kInvalid);
    }
    ResolvedPath path;
    if (int err = resolve_dos_name(name, LastComponent::kMustExist, path)) return fail(err);
    if (path.is_directory) return fail(file_errno::kAccess);
    const int fd = open(path.host.c_str(), access | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(file_errno_from_host(errno));
    return take_handle(fd, info);
}

int create_dos_file(std::string_view name, int mode, int attribute, struct stat* info) {
    if ((mode & 3) == 3) return fail(file_errno::kInvalid);
    // Modes 0 and 2 both give O_RDWR; only 1 gives write-only.
    const int access = (mode & 3) == 1 ? O_WRONLY : O_RDWR;
    ResolvedPath path;
    if (int err = resolve_dos_name(name, LastComponent::kMayBeMissing, path)) return fail(err);
    if (path.exists && path.is_directory) return fail(file_errno::kAccess);
    // The new content goes to a temporary file that the close renames over
    // the old one, so a failed write never costs the old file.
    const mode_t permissions = (attribute & 1) ? 0444 : 0666;
    auto save = std::make_unique<AtomicFile>();
    if (int err = save->begin(path.host, access, permissions))
        return fail(file_errno_from_host(err));
    struct stat st {};
    if (fstat(save->fd(), &st) != 0) return fail(file_errno_from_host(errno));
    const int handle = HandleTable::instance().add_save(std::move(save));
    // On a full table the save has already been moved into add_save, which abandons it.
    if (handle < 0) return fail(file_errno::kTooManyOpen);
    if (info) *info = st;
    return handle;
}

}  // namespace kernel
