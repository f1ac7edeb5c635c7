// Saving host files of a program's own through DOS handles.
#include <fcntl.h>

#include <memory>

#include "kyx/host_files.h"
#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/handle_table.h"
#include "platform/kernel/io/atomic_file.h"

HFILE HostCreateFile(LPCSTR lpHostPath, UINT wMode) {
    kernel::set_last_file_error(0);
    if (lpHostPath == nullptr || *lpHostPath == '\0') {
        kernel::set_last_file_error(kernel::file_errno::kInvalid);
        return HFILE_ERROR;
    }
    auto save = std::make_unique<kernel::AtomicFile>();
    // Only the permission bits 07777 are kept. For a new file, zero becomes 0666, while the masked
    // mode, zero included, goes on as the fourth argument.
    const auto mode = static_cast<mode_t>(wMode & 07777);
    // The file is always opened for reading and writing.
    if (int err = save->begin(lpHostPath, O_RDWR, mode != 0 ? mode : 0666, mode)) {
        kernel::set_last_file_error(kernel::file_errno_from_host(err));
        return HFILE_ERROR;
    }
    const int handle = kernel::HandleTable::instance().add_save(std::move(save));
    // The -1 from a full table is returned as the handle, with EMFILE set.
    if (handle < 0) kernel::set_last_file_error(kernel::file_errno::kTooManyOpen);
    return handle;
}
