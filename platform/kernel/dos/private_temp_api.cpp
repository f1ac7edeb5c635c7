// OpenTempFile and DeleteTempFile: files named by another program.
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/handle_table.h"
#include "platform/kernel/dos/name_resolver.h"
#include "platform/kernel/dos/private_temp_files.h"
#include "win/files.h"

using kernel::set_last_file_error;

namespace {

// The host path of the existing file `name`, or "" with the error number set.
std::string host_path_of(LPCSTR name) {
    kernel::ResolvedPath path;
    // A null name is EINVAL, and the empty result tells the caller that the error is already set.
    if (name == nullptr) {
        set_last_file_error(kernel::file_errno::kInvalid);
        return "";
    }
    if (int err = kernel::resolve_dos_name(name, kernel::LastComponent::kMustExist, path)) {
        set_last_file_error(err);
        return "";
    }
    return path.host;
}

}  // namespace

// Opens, read-only, a file that another program named, provided it passes the private temporary
// directory checks; answers a handle from HandleTable.
HFILE OpenTempFile(LPCSTR lpPathName) {
    set_last_file_error(0);
    const std::string host = host_path_of(lpPathName);
    if (host.empty()) return HFILE_ERROR;
    const int fd = kernel::open_regular_file(host, true);
    if (fd < 0) {
        set_last_file_error(kernel::file_errno_from_host(errno));
        return HFILE_ERROR;
    }
    const int handle = kernel::HandleTable::instance().add(fd);
    // When the handle table is full, the descriptor is closed so it is not leaked, and the error
    // is reported as too many open files.
    if (handle < 0) {
        close(fd);
        set_last_file_error(kernel::file_errno::kTooManyOpen);
        return HFILE_ERROR;
    }
    return handle;
}

BOOL DeleteTempFile(LPCSTR lpPathName) {
    set_last_file_error(0);
    const std::string host = host_path_of(lpPathName);
    if (host.empty()) return FALSE;
    // Only a file that passes check_private_temp_file is deleted; its error number or that of
    // unlink becomes the last file error.
    if (int err = kernel::remove_private_temp_file(host)) {
        set_last_file_error(err);
        return FALSE;
    }
    return TRUE;
}
