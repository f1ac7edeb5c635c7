// DOS names and host paths for programs (kyx/dos_paths.h).
#include <cstring>
#include <string>

#include "kyx/dos_paths.h"
#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/host_path.h"
#include "platform/kernel/dos/name_resolver.h"

namespace {

// Copies `text` into the caller's buffer; answers its length, or 0 (ERANGE)
// when it does not fit with its terminating zero.
int copy_out(const std::string& text, LPSTR buffer, int size) {
    // The >= test leaves room for the terminating zero, so a 5-character text needs a size of at
    // least 6. A null buffer or a size of zero or less also gives ERANGE.
    if (buffer == nullptr || size <= 0 || text.size() >= static_cast<std::size_t>(size)) {
        kernel::set_last_file_error(kernel::file_errno::kRange);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

}  // namespace

int DosNameToHostPath(LPCSTR lpDosName, LPSTR lpHostPath, int cbHostPath, LPBYTE lpbAttributes) {
    // Cleared on entry so that a success leaves 0 for GetFileErrno.
    kernel::set_last_file_error(0);
    if (lpDosName == nullptr || *lpDosName == '\0') {
        kernel::set_last_file_error(kernel::file_errno::kInvalid);
        return 0;
    }
    kernel::ResolvedPath resolved;
    if (int err =
            kernel::resolve_dos_name(lpDosName, kernel::LastComponent::kMustExist, resolved)) {
        kernel::set_last_file_error(kernel::file_errno_from_host(err));
        return 0;
    }
    const int length = copy_out(resolved.host, lpHostPath, cbHostPath);
    // The attribute byte is written only after a successful copy, so on ERANGE the caller's byte
    // is left untouched.
    if (length > 0 && lpbAttributes != nullptr)
        *lpbAttributes = resolved.is_directory ? FA_DIREC : FA_NORMAL;
    return length;
}

int HostPathToDosName(LPCSTR lpHostPath, LPSTR lpDosName, int cbDosName) {
    kernel::set_last_file_error(0);
    if (lpHostPath == nullptr || *lpHostPath == '\0') {
        kernel::set_last_file_error(kernel::file_errno::kInvalid);
        return 0;
    }
    const auto dos = kernel::host_to_dos_path(lpHostPath);
    // Nothing comes back when no mapped drive root contains the path; that is reported as ENOENT.
    if (!dos) {
        kernel::set_last_file_error(kernel::file_errno::kNoEntry);
        return 0;
    }
    return copy_out(*dos, lpDosName, cbDosName);
}
