// The Save File dialog: the name to save a pad under, and the directories to
// find it in.
#include "pad/file_names.h"
#include "pad/pad_files.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

// WM_INITDIALOG stores the pad under this property and WM_DESTROY removes it; IDOK reads the pad
// back from it.
constexpr char kProperty[] = "DialogSaveAsProperty";
// DDL_EXCLUSIVE lists only directories and drives, never files.
constexpr UINT kDirectoriesAndDrives = DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE;

// DlgDirList reads the pattern in szPathBuf, fills the list box and the path line, and moves the
// current directory there. A bare name typed later is therefore saved in the directory shown.
void list_directories(HWND dlg) {
    DlgDirList(dlg, App().szPathBuf, IDD_SAVEAS_DIRECTORIES, IDD_SAVEAS_PATH,
               kDirectoriesAndDrives);
}

}  // namespace

BOOL DIALOGSAVEASDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    switch (message) {
        case WM_INITDIALOG: {
            const HWND pad = static_cast<HWND>(lParam);
            SetProp(dlg, kProperty, pad);
            // An untitled pad lists the current directory and starts with an empty name.
            if (GetWindowWord(pad, PAD_UNTITLED) != 0) {
                lstrcpy(app.szPathBuf, "*.*");
                list_directories(dlg);
                app.szPathBuf[0] = '\0';
                SetDlgItemText(dlg, IDD_SAVEAS_NAME, "");
            } else {
                char drive[PATH_DRIVE_SIZE];
                char directory[PATH_PART_SIZE];
                char base[PATH_PART_SIZE];
                char extension[PATH_PART_SIZE];
                GetWindowText(pad, app.szPathBuf, KY_PATH_SIZE);
                // For a title such as C:\WORK\NOTES.TXT, the name box gets NOTES.TXT and
                // C:\WORK\*.* is listed.
                SplitPath(app.szPathBuf, drive, directory, base, extension);
                char name[2 * PATH_PART_SIZE];
                lstrcpy(name, base);
                lstrcat(name, extension);
                SetDlgItemText(dlg, IDD_SAVEAS_NAME, name);
                MakePath(app.szPathBuf, drive, directory, "*", ".*");
                list_directories(dlg);
                // The listing overwrote szPathBuf, so the full title is read back into it.
                GetWindowText(pad, app.szPathBuf, KY_PATH_SIZE);
            }
            // The limit keeps a typed name, plus its terminator, within szPathBuf.
            SendDlgItemMessage(dlg, IDD_SAVEAS_NAME, EM_LIMITTEXT, KY_PATH_SIZE - 1, 0);
            // The whole name is selected, so typing replaces it.
            SendDlgItemMessage(dlg, IDD_SAVEAS_NAME, EM_SETSEL, 0, MAKELPARAM(0, KY_PATH_SIZE));
            return TRUE;
        }
        case WM_DESTROY:
            RemoveProp(dlg, kProperty);
            return TRUE;
        case WM_COMMAND: {
            const WORD code = HIWORD(static_cast<DWORD>(lParam));
            switch (wParam) {
                case IDD_SAVEAS_DIRECTORIES:
                    // Only a double-click opens a directory or drive.
                    if (code != LBN_DBLCLK) return FALSE;
                    DlgDirSelect(dlg, app.szPathBuf, IDD_SAVEAS_DIRECTORIES);
                    // The selection comes back as a directory or drive prefix, and "*.*" turns it
                    // into a pattern to list.
                    lstrcat(app.szPathBuf, "*.*");
                    list_directories(dlg);
                    return TRUE;
                case IDOK: {
                    GetDlgItemText(dlg, IDD_SAVEAS_NAME, app.szPathBuf, KY_PATH_SIZE);
                    const HWND pad = static_cast<HWND>(GetProp(dlg, kProperty));
                    // 0 asks before replacing an existing file. After a message, the focus returns
                    // to the name box.
                    const WORD answer = WritePadFile(dlg, pad, 0, IDD_SAVEAS_NAME);
                    if (answer == WPF_CANCELLED) EndDialog(dlg, 1);
                    // WPF_RETRY and WPF_DECLINED leave the dialog open so that another name can be
                    // given.
                    if (answer == WPF_SAVED) EndDialog(dlg, 0);
                    return TRUE;
                }
                case IDCANCEL:
                    EndDialog(dlg, 1);
                    return TRUE;
                case IDD_SAVEAS_NAME:
                    if (code != EN_CHANGE) return FALSE;
                    // OK is enabled only while the name box holds text.
                    EnableWindow(GetDlgItem(dlg, IDOK),
                                 GetWindowTextLength(GetDlgItem(dlg, IDD_SAVEAS_NAME)) > 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}
EXPORT_PROC(KY, DIALOGSAVEASDLGPROC);
