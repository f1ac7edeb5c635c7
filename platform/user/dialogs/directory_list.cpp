// DlgDirList and DlgDirSelect: directory lists in dialogs.
#include <cstring>
#include <string>

#include "platform/user/dialogs/directory_entries.h"
#include "win/files.h"
#include "win/strings.h"

namespace {

// True when `s` holds '*' or '?'.
bool has_wildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

// Moves to the drive and directory that `path` names; answers false when it
// names none that exists (nothing changes then).
bool change_to(const std::string& path) {
    std::string dir = path;
    // The drive letter must be a mapped drive: for "b:" with bit 1 clear, the call fails and
    // nothing changes.
    if (dir.size() >= 2 && dir[1] == ':') {
        char letter = AnsiUpperChar(dir[0]);
        int drive = letter - 'A' + 1;
        if (drive < 1 || drive > 26 || !(DosGetDriveMap() & (1UL << (drive - 1)))) return false;
        std::string rest = dir.substr(2);
        // The directory is changed before the current drive is switched, so a bad directory leaves
        // the current drive unchanged; a bare "c:" only switches the drive.
        if (!rest.empty() && DosChangeDirectory(dir.c_str()) != 0) return false;
        if (!DosSetCurrentDrive(drive)) return false;
        return true;
    }
    // An empty path counts as the current directory and succeeds.
    return dir.empty() || DosChangeDirectory(dir.c_str()) == 0;
}

}  // namespace

int DlgDirList(HWND hDlg, LPSTR lpPathSpec, int nIDListBox, int nIDStaticPath, UINT uFileType) {
    std::string path_spec = lpPathSpec ? lpPathSpec : "";
    if (path_spec.empty()) path_spec = "*.*";
    // Split into the directory part and the pattern; a name without a wildcard
    // that is a directory (or a drive) is entered with the pattern "*.*".
    std::string dir, pattern;
    std::size_t cut = path_spec.find_last_of("\\:");
    if (cut == std::string::npos) {
        // With no '\' or ':', the whole text is the pattern: "*.txt" lists the current directory.
        pattern = path_spec;
    } else {
        dir = path_spec.substr(0, cut + 1);
        pattern = path_spec.substr(cut + 1);
    }
    if (!has_wildcard(pattern)) {
        std::string whole = path_spec;
        // "C:\DATA" splits into "C:\" and "DATA"; if it is a directory, it is entered and listed
        // with "*.*".
        if (change_to(whole)) {
            dir.clear();
            pattern = "*.*";
        } else if (pattern.empty()) {
            pattern = "*.*";
        } else {
            return FALSE;
        }
    }
    if (!dir.empty()) {
        // "C:\" and "\" keep their backslash; "DATA\" loses it.
        std::string d = dir;
        if (d.size() > 1 && d.back() == '\\' && d[d.size() - 2] != ':') d.pop_back();
        if (!change_to(d)) return FALSE;
    }
    // The caller's buffer receives the pattern alone, without the directory.
    if (lpPathSpec) std::strcpy(lpPathSpec, pattern.c_str());
    if (nIDListBox) {
        HWND list = GetDlgItem(hDlg, nIDListBox);
        if (!list) return FALSE;
        // Redrawing is turned off while the list is emptied and refilled, so it repaints only
        // once.
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        SendMessage(list, LB_DIR, static_cast<WPARAM>(uFileType),
                    reinterpret_cast<LPARAM>(pattern.c_str()));
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
    }
    if (nIDStaticPath) {
        char path[260];
        if (DosGetCurrentDirectory(0, path, sizeof path)) {
            // The path is shown in lower case, matching the listed names.
            AnsiLower(path);
            SetDlgItemText(hDlg, nIDStaticPath, path);
        }
    }
    return TRUE;
}

BOOL DlgDirSelect(HWND hDlg, LPSTR lpString, int nIDListBox) {
    HWND list = GetDlgItem(hDlg, nIDListBox);
    if (!list || !lpString) return FALSE;
    LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (i < 0) return FALSE;
    LRESULT len = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (len < 0) return FALSE;
    std::string item(static_cast<std::size_t>(len) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(len));
    std::string out;
    BOOL directory = FALSE;
    // "[-c-]" becomes "c:" and "[data]" becomes "data\"; both answer TRUE, while a file name is
    // copied as it is and answers FALSE.
    if (item.size() == 5 && item[0] == '[' && item[1] == '-' && item[3] == '-' && item[4] == ']') {
        out = std::string(1, item[2]) + ":";
        directory = TRUE;
    } else if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
        out = item.substr(1, item.size() - 2) + "\\";
        directory = TRUE;
    } else {
        out = item;
    }
    std::strcpy(lpString, out.c_str());
    return directory;
}
