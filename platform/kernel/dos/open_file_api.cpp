// OpenFile: open, create, probe, delete or parse a file by name.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kernel/dos/dos_name.h"
#include "platform/kernel/dos/dos_path.h"
#include "platform/kernel/dos/dos_time.h"
#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/file_opening.h"
#include "platform/kernel/dos/name_resolver.h"
#include "win/files.h"

using kernel::set_last_file_error;

namespace {

// Records the error both as the last file error and, converted to a DOS code, in the record's
// nErrCode; then answers HFILE_ERROR.
HFILE fail(LPOFSTRUCT of, int number) {
    set_last_file_error(number);
    of->nErrCode = static_cast<WORD>(kernel::dos_error_code(number));
    return HFILE_ERROR;
}

// Packs the DOS date and time of the modification time into reserved[0..3], low byte first.
void put_file_time(LPOFSTRUCT of, const struct stat& st) {
    const WORD date = kernel::dos_date(st.st_mtime);
    const WORD time = kernel::dos_time(st.st_mtime);
    of->reserved[0] = LOBYTE(date);
    of->reserved[1] = HIBYTE(date);
    of->reserved[2] = LOBYTE(time);
    of->reserved[3] = HIBYTE(time);
}

HFILE delete_file(LPOFSTRUCT of, const kernel::DosPath& path) {
    kernel::ResolvedPath resolved;
    if (int err = kernel::resolve_dos_path(path, kernel::LastComponent::kMustExist, resolved)) {
        return fail(of, err);
    }
    // Directories are refused with EACCES rather than unlinked; success answers 1.
    if (resolved.is_directory) return fail(of, kernel::file_errno::kAccess);
    if (unlink(resolved.host.c_str()) != 0) return fail(of, kernel::file_errno_from_host(errno));
    return 1;
}

}  // namespace

HFILE OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT wStyle) {
    set_last_file_error(0);
    if (lpReOpenBuff == nullptr) {
        set_last_file_error(kernel::file_errno::kInvalid);
        return HFILE_ERROR;
    }
    // The name must be copied out of szPathName before the record is reset below, which clears
    // that field.
    OFSTRUCT& of = *lpReOpenBuff;
    // With OF_REOPEN the name is the one the record holds from before.
    std::string name = (wStyle & OF_REOPEN)
                           ? std::string(of.szPathName, strnlen(of.szPathName, OFS_MAXPATHNAME))
                           : std::string(lpFileName ? lpFileName : "");
    // The record is reset before any check, so every failure after this point leaves an empty name
    // and only the error that fail() sets.
    of.cBytes = sizeof(OFSTRUCT);
    of.fFixedDisk = 1;
    of.nErrCode = 0;
    std::memset(of.reserved, 0, sizeof(of.reserved));
    of.szPathName[0] = '\0';

    kernel::DosPath path;
    if (int err = kernel::full_dos_path(name, path)) return fail(&of, err);
    const std::string full = kernel::upper_ascii(path.text());
    // The stored name must fit together with its terminator, so a name of exactly OFS_MAXPATHNAME
    // characters fails with ERANGE.
    if (full.size() >= OFS_MAXPATHNAME) return fail(&of, kernel::file_errno::kRange);
    std::memcpy(of.szPathName, full.c_str(), full.size() + 1);

    // OF_PARSE only fills in the record with the full name in capitals, and answers 0 without
    // touching the file.
    if (wStyle & OF_PARSE) return 0;
    if (wStyle & OF_DELETE) return delete_file(&of, path);

    struct stat st {};
    // The low two bits of wStyle select the access mode passed on to open or create.
    const int mode = wStyle & 3;
    HFILE handle;
    if (wStyle & OF_CREATE) {
        handle = kernel::create_dos_file(path.text(), mode, 0, &st);
    } else {
        handle = kernel::open_dos_file(path.text(), mode, &st);
    }
    if (handle < 0) return fail(&of, kernel::last_file_error());
    put_file_time(&of, st);
    // With OF_EXIST the file is closed again at once, though its handle number is still answered.
    if (wStyle & OF_EXIST) _lclose(handle);
    return handle;
}
