// The current drive and directories, and directory listings.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/dos/directory_names.h"
#include "platform/kernel/dos/dos_name.h"
#include "platform/kernel/dos/dos_path.h"
#include "platform/kernel/dos/dos_time.h"
#include "platform/kernel/dos/drive_table.h"
#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/name_resolver.h"
#include "win/files.h"

using kernel::DriveTable;
using kernel::set_last_file_error;

// An empty or null path fails with kNoEntry before anything is resolved; a path that resolves to a
// file rather than a directory fails the same way, so only an existing directory becomes current.
int DosChangeDirectory(LPCSTR lpPath) {
    set_last_file_error(0);
    if (lpPath == nullptr || *lpPath == '\0') {
        set_last_file_error(kernel::file_errno::kNoEntry);
        return -1;
    }
    kernel::ResolvedPath resolved;
    if (int err = kernel::resolve_dos_name(lpPath, kernel::LastComponent::kMustExist, resolved)) {
        set_last_file_error(err);
        return -1;
    }
    if (!resolved.is_directory) {
        set_last_file_error(kernel::file_errno::kNoEntry);
        return -1;
    }
    // The first character of the resolved DOS form is passed as the drive, and the text from its
    // third character on as that drive's directory.
    DriveTable::instance().set_current_directory(resolved.dos[0], resolved.dos.substr(2));
    return 0;
}

int DosGetCurrentDrive(void) {
    // Drive numbers are one-based: drive A answers 1, C answers 3.
    return DriveTable::instance().current_drive() - 'A' + 1;
}

BOOL DosSetCurrentDrive(int nDrive) {
    set_last_file_error(0);
    // Only 1 to 26 are tried; a number in range whose drive the table refuses also fails with
    // kNoEntry.
    if (nDrive < 1 || nDrive > 26 ||
        !DriveTable::instance().set_current_drive(static_cast<char>('A' + nDrive - 1))) {
        set_last_file_error(kernel::file_errno::kNoEntry);
        return FALSE;
    }
    return TRUE;
}

BOOL DosGetCurrentDirectory(int nDrive, LPSTR lpBuffer, int cbBuffer) {
    set_last_file_error(0);
    DriveTable& drives = DriveTable::instance();
    // Zero stands for the current drive; numbers below 0 or above 26 are turned away on the next
    // line, before the letter computed here is ever used.
    const char letter = nDrive == 0 ? drives.current_drive() : static_cast<char>('A' + nDrive - 1);
    const auto dir = (nDrive < 0 || nDrive > 26) ? std::nullopt : drives.current_directory(letter);
    if (!dir) {
        set_last_file_error(kernel::file_errno::kAccess);
        return FALSE;
    }
    const std::string full = std::string{letter, ':'} + *dir;
    // The buffer must hold the text and its terminating zero: if the directory is \DOS, C:\DOS has
    // 6 characters and needs cbBuffer of at least 7, else kRange and nothing is copied.
    if (lpBuffer == nullptr || cbBuffer <= 0 || full.size() >= static_cast<std::size_t>(cbBuffer)) {
        set_last_file_error(kernel::file_errno::kRange);
        return FALSE;
    }
    std::memcpy(lpBuffer, full.c_str(), full.size() + 1);
    return TRUE;
}

DWORD DosGetDriveMap(void) {
    return DriveTable::instance().drive_map();
}

namespace {

DOSDIRENTRY make_entry(const std::string& dos_name, bool directory, bool hidden, bool read_only,
                       std::uint64_t size, std::time_t modified) {
    DOSDIRENTRY e{};
    e.bAttributes = static_cast<BYTE>((directory ? FA_DIREC : 0) | (hidden ? FA_HIDDEN : 0) |
                                      (read_only ? FA_RDONLY : 0));
    // Sizes beyond 32 bits are clamped to 0xFFFFFFFF rather than wrapped.
    e.dwSize = size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(size);
    e.wDate = kernel::dos_date(modified);
    e.wTime = kernel::dos_time(modified);
    // The zeroed entry keeps the last byte of szName as the terminator when a long name is cut.
    std::strncpy(e.szName, dos_name.c_str(), sizeof(e.szName) - 1);
    return e;
}

}  // namespace

int DosListDirectory(LPCSTR lpPattern, UINT wAttributes, DOSLISTPROC lpfnList, LPARAM lParam) {
    set_last_file_error(0);
    kernel::DosPath path;
    if (int err = kernel::full_dos_path(lpPattern ? lpPattern : "", path)) {
        set_last_file_error(err);
        return -1;
    }
    // The last component is the pattern, unless it names a directory, which
    // is then listed whole.
    std::string pattern = "*.*";
    kernel::ResolvedPath dir;
    int err = 0;
    // A wildcard last component is the pattern, and its parent is listed. Otherwise the whole path
    // is resolved; if it names a file, that name becomes the pattern and the parent is resolved
    // again, so listing a file lists just it.
    if (!path.components.empty() && kernel::has_wildcard(path.components.back())) {
        pattern = path.components.back();
        path.components.pop_back();
        err = kernel::resolve_dos_path(path, kernel::LastComponent::kMustExist, dir);
    } else {
        err = kernel::resolve_dos_path(path, kernel::LastComponent::kMustExist, dir);
        if (err == 0 && !dir.is_directory) {
            pattern = path.components.back();
            path.components.pop_back();
            err = kernel::resolve_dos_path(path, kernel::LastComponent::kMustExist, dir);
        }
    }
    if (err != 0) {
        set_last_file_error(err);
        return -1;
    }
    const auto names =
        kernel::DirectoryNames::read(dir.host, err, kernel::DirectoryNames::Details::kAttributes);
    if (!names) {
        set_last_file_error(err);
        return -1;
    }
    const bool want_dirs = (wAttributes & FA_DIREC) != 0;
    const bool all_dirs = (wAttributes & DLS_ALLDIRECTORIES) != 0;
    const bool want_hidden = (wAttributes & FA_HIDDEN) != 0;
    std::vector<DOSDIRENTRY> listed;
    // The parent entry is offered only below the root when directories are wanted and, unless all
    // directories are, only when the pattern is "*.*" or "..", the only patterns match_dos_pattern
    // lets match "..".
    if (want_dirs && !path.components.empty() &&
        (all_dirs || kernel::match_dos_pattern(pattern, ".."))) {
        listed.push_back(make_entry("..", true, false, false, 0, 0));
    }
    for (const auto& entry : names->entries()) {
        if (entry.hidden && !want_hidden) continue;
        if (entry.is_directory && !want_dirs) continue;
        const bool matches = kernel::match_dos_pattern(pattern, entry.dos_name);
        // With DLS_ALLDIRECTORIES a directory is listed whatever the pattern, though a hidden one
        // still needs FA_HIDDEN.
        if (!matches && !(entry.is_directory && all_dirs)) continue;
        listed.push_back(make_entry(entry.dos_name, entry.is_directory, entry.hidden,
                                    entry.read_only, entry.size, entry.modified));
    }
    std::sort(listed.begin(), listed.end(), [](const DOSDIRENTRY& a, const DOSDIRENTRY& b) {
        return std::strcmp(a.szName, b.szName) < 0;
    });
    // The count includes the entry on which the callback answered false, so stopping at the second
    // gives 2; with no callback every listed entry is counted.
    int count = 0;
    for (const DOSDIRENTRY& entry : listed) {
        ++count;
        if (lpfnList && !lpfnList(&entry, lParam)) break;
    }
    return count;
}
