// The Open File dialog: a name, a pattern, or a file chosen from the lists.
#include "pad/file_errors.h"
#include "pad/file_names.h"
#include "pad/pad_files.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

// Property under which the caller's result buffer, the lParam of WM_INITDIALOG, is kept so that
// every handler can reach it.
constexpr char kProperty[] = "DialogOpenProperty";
// Default pattern shown in the name box and appended to a directory chosen from the list.
constexpr char kPattern[] = "*.SQL";

// The result buffer the caller gave, kept as the dialog's property.
LPSTR buffer_of(HWND dlg) {
    return reinterpret_cast<LPSTR>(GetProp(dlg, kProperty));
}

// Loads string id, inserts name at its %s and shows it. text has room for a 256-byte format plus a
// KY_PATH_SIZE name.
int show_formatted(HWND owner, UINT id, LPCSTR name, UINT style) {
    AppState& app = App();
    char format[256];
    char text[256 + KY_PATH_SIZE];
    LoadString(app.hInst, id, format, sizeof format);
    wsprintf(text, format, name);
    return MessageBox(owner, text, app.szCaption, style);
}

}  // namespace

// Acts on the name box: lists a pattern's directory, or ends the dialog with
// a file that opens (or one the user has just had created).
void TakeOpenName(HWND dlg) {
    // Without a result buffer there is nowhere to put the name, so nothing is done.
    LPSTR result = buffer_of(dlg);
    if (result == nullptr) return;
    char typed[341];
    GetDlgItemText(dlg, IDD_OPEN_NAME, typed, sizeof typed);
    // result receives the full path here and keeps it when the dialog ends. On failure it is the
    // typed text, not a path, that is reported.
    if (!FullPath(result, typed, KY_PATH_SIZE)) {
        FileErrorBox(dlg, typed, IDD_OPEN_NAME, MB_OK);
        return;
    }
    AnsiUpper(result);
    char drive[PATH_DRIVE_SIZE];
    char directory[PATH_PART_SIZE];
    char base[PATH_PART_SIZE];
    char extension[PATH_PART_SIZE];
    // The base name and extension become the file pattern when the name holds a wildcard.
    SplitPath(result, drive, directory, base, extension);
    // The 8.3 test comes before the wildcard test, so a pattern such as "*.SQL" must pass it too.
    if (!IsValidFileName(result)) {
        show_formatted(dlg, IDS_BADFILENAME, result, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dlg, IDD_OPEN_NAME));
        return;
    }
    if (HasWildcard(result)) {
        char pattern[2 * PATH_PART_SIZE];
        lstrcpy(pattern, base);
        lstrcat(pattern, extension);
        // DlgDirList may rewrite the string it is given and changes the current directory. So the
        // files list, given only a copy of the pattern, lists matches in the directory just made
        // current, and pattern stays intact for the name box.
        DlgDirList(dlg, result, IDD_OPEN_DIRECTORIES, IDD_OPEN_PATH,
                   DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
        char files[2 * PATH_PART_SIZE];
        lstrcpy(files, pattern);
        DlgDirList(dlg, files, IDD_OPEN_FILES, IDD_OPEN_PATH, 0);
        SetDlgItemText(dlg, IDD_OPEN_NAME, pattern);
        return;
    }
    // The open only tests that the file exists and can be read; it is closed at once, and the
    // dialog ends with the path left in result.
    const HFILE file = _lopen(result, OF_READ | OF_SHARE_DENY_WRITE);
    if (file != HFILE_ERROR) {
        _lclose(file);
        EndDialog(dlg, 0);
        return;
    }
    const int error = GetFileErrno();
    // Only a missing file, or no error number at all, leads to the offer to create it; any other
    // failure goes straight to the error box.
    if (error == ENOENT || error == 0) {
        if (show_formatted(dlg, IDS_NOTFOUNDCREATE, result, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
        // The file is created empty and closed, and the dialog ends only when both steps succeed;
        // otherwise the error box reports the last failure.
        const HFILE made = _lcreat(result, 0);
        if (made != HFILE_ERROR && _lclose(made) == 0) {
            EndDialog(dlg, 0);
            return;
        }
    }
    FileErrorBox(dlg, result, IDD_OPEN_NAME, MB_OK);
}

BOOL DIALOGOPENDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // The buffer is stored before anything else, because TakeOpenName below reads it back
            // through the property.
            SetProp(dlg, kProperty, lParam);
            LPSTR buffer = reinterpret_cast<LPSTR>(lParam);
            if (buffer) lstrcpy(buffer, kPattern);
            SetDlgItemText(dlg, IDD_OPEN_NAME, kPattern);
            SendDlgItemMessage(dlg, IDD_OPEN_NAME, EM_LIMITTEXT, KY_PATH_SIZE, 0);
            SendDlgItemMessage(dlg, IDD_OPEN_NAME, EM_SETSEL, 0, MAKELPARAM(0, KY_PATH_SIZE));
            // Taking the default pattern at once fills both lists when the dialog opens.
            TakeOpenName(dlg);
            return TRUE;
        }
        case WM_DESTROY:
            RemoveProp(dlg, kProperty);
            return TRUE;
        case WM_COMMAND: {
            // In this message scheme the notification code is the high word of lParam, and wParam
            // is the control id.
            const WORD code = HIWORD(static_cast<DWORD>(lParam));
            LPSTR buffer = buffer_of(dlg);
            switch (wParam) {
                case IDOK:
                    TakeOpenName(dlg);
                    return TRUE;
                case IDCANCEL:
                    // Every way out ends the dialog with 0, so an empty result buffer is what
                    // marks a cancel.
                    if (buffer) buffer[0] = '\0';
                    EndDialog(dlg, 0);
                    return TRUE;
                case IDD_OPEN_FILES:
                    if (code == LBN_SELCHANGE && buffer) {
                        // A file picked in the list only fills the buffer and the name box; OK or
                        // a double click acts on it.
                        DlgDirSelect(dlg, buffer, IDD_OPEN_FILES);
                        SetDlgItemText(dlg, IDD_OPEN_NAME, buffer);
                        return TRUE;
                    }
                    if (code == LBN_DBLCLK) {
                        TakeOpenName(dlg);
                        return TRUE;
                    }
                    return FALSE;
                case IDD_OPEN_DIRECTORIES:
                    if (code == LBN_SELCHANGE && buffer) {
                        DlgDirSelect(dlg, buffer, IDD_OPEN_DIRECTORIES);
                        // DlgDirSelect ends a directory with a separator, so a chosen directory
                        // SUB becomes SUB\*.SQL, which OK or a double click then lists.
                        lstrcat(buffer, kPattern);
                        SetDlgItemText(dlg, IDD_OPEN_NAME, buffer);
                        return TRUE;
                    }
                    if (code == LBN_DBLCLK) {
                        TakeOpenName(dlg);
                        return TRUE;
                    }
                    return FALSE;
                case IDD_OPEN_NAME:
                    // OK is enabled only while the name box holds text; any notification from the
                    // box rechecks this.
                    EnableWindow(GetDlgItem(dlg, IDOK),
                                 GetWindowTextLength(GetDlgItem(dlg, IDD_OPEN_NAME)) > 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}
EXPORT_PROC(KY, DIALOGOPENDLGPROC);
