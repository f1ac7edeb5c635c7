// The Output To File dialog.
#include "exchange/output_dialogs.h"
#include "pad/file_errors.h"
#include "pad/file_names.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

// The caller's path buffer, given as lParam, is kept under this name. At OK it receives the
// resolved output path, or an empty string for Screen.
constexpr char kProperty[] = "DialogOutputToFileProperty";
constexpr UINT kDirectoriesAndDrives = DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE;

void list_directories(HWND dlg, LPSTR pattern) {
    DlgDirList(dlg, pattern, IDD_OUTPUTTOFILE_DIRECTORIES, IDD_OUTPUTTOFILE_PATH,
               kDirectoriesAndDrives);
}

bool name_empty(HWND dlg) {
    return GetWindowTextLength(GetDlgItem(dlg, IDD_OUTPUTTOFILE_NAME)) == 0;
}

// Append and Overwrite change only the working flags fDlgOutputToFile and fDlgOverwrite. The real
// fOutputToFile and fOverwrite change only when confirm succeeds, so Cancel leaves them as they
// were.
void choose_file_mode(HWND dlg, WORD overwrite, int button) {
    AppState& app = App();
    app.fDlgOutputToFile = 1;
    app.fDlgOverwrite = overwrite;
    CheckRadioButton(dlg, IDD_OUTPUTTOFILE_SCREEN, IDD_OUTPUTTOFILE_OVERWRITE, button);
    EnableWindow(GetDlgItem(dlg, IDD_OUTPUTTOFILE_NAME), TRUE);
    EnableWindow(GetDlgItem(dlg, IDOK), !name_empty(dlg));
}

void confirm(HWND dlg) {
    AppState& app = App();
    char typed[KY_PATH_SIZE];
    GetDlgItemText(dlg, IDD_OUTPUTTOFILE_NAME, typed, sizeof typed);
    LPSTR target = reinterpret_cast<LPSTR>(GetProp(dlg, kProperty));
    // Confirming Screen clears fOutputToFile only. fOverwrite and szOutputPath are not touched
    // here; the IDOK branch has already emptied the caller's path.
    if (app.fDlgOutputToFile == 0) {
        app.fOutputToFile = 0;
        EndDialog(dlg, 0);
        return;
    }
    LPSTR path = app.pszDlgOutputPath;
    // The typed name is resolved into the working path buffer. On failure the dialog stays open
    // with the error shown.
    if (!FullPath(path, typed, KY_PATH_SIZE)) {
        // A name that cannot be resolved is reported as such; nothing is opened.
        FileErrorBox(dlg, typed, IDD_OUTPUTTOFILE_NAME, MB_OK);
        return;
    }
    HFILE file = HFILE_ERROR;
    // Overwrite truncates with _lcreat. Append opens an existing file or creates a missing one.
    // Either way, the file is closed at once, because this only proves that the output file can be
    // made.
    if (app.fDlgOverwrite) {
        file = _lcreat(path, 0);
    } else {
        file = _lopen(path, OF_READWRITE);
        if (file == HFILE_ERROR) file = _lcreat(path, 0);
    }
    // An emptied file takes its place only at the close, which may fail too.
    if (file == HFILE_ERROR || _lclose(file) != 0) {
        FileErrorBox(dlg, path, IDD_OUTPUTTOFILE_NAME, MB_OK);
        return;
    }
    // The working choices become the real output settings only after the file has been proven.
    app.fOutputToFile = app.fDlgOutputToFile;
    app.fOverwrite = app.fDlgOverwrite;
    if (target != nullptr) lstrcpy(target, path);
    EndDialog(dlg, 0);
}

}  // namespace

BOOL DIALOGOUTPUTTOFILEDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    switch (message) {
        case WM_INITDIALOG: {
            SetProp(dlg, kProperty, lParam);
            // The working path buffer of KY_PATH_SIZE bytes starts zeroed. It is shared through
            // app.pszDlgOutputPath with confirm and the directory list, and is freed at
            // WM_DESTROY.
            const HLOCAL block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, KY_PATH_SIZE);
            app.pszDlgOutputPath = block != 0 ? LocalLock(block) : nullptr;
            // The dialog works on copies of the current settings, which confirm commits at OK.
            app.fDlgOutputToFile = app.fOutputToFile;
            app.fDlgOverwrite = app.fOverwrite;
            LPSTR path = app.pszDlgOutputPath;
            if (path != nullptr) lstrcpy(path, app.szOutputPath);
            // A current output path is split so that its file name goes into the name box. Its
            // drive and directory, with "*" and ".*", form the pattern that lists that folder.
            if (path != nullptr && path[0] != '\0') {
                char drive[PATH_DRIVE_SIZE];
                char directory[PATH_PART_SIZE];
                char base[PATH_PART_SIZE];
                char extension[PATH_PART_SIZE];
                SplitPath(path, drive, directory, base, extension);
                char name[2 * PATH_PART_SIZE];
                lstrcpy(name, base);
                lstrcat(name, extension);
                SetDlgItemText(dlg, IDD_OUTPUTTOFILE_NAME, name);
                MakePath(path, drive, directory, "*", ".*");
                list_directories(dlg, path);
            } else {
                char pattern[] = "*.*";
                list_directories(dlg, pattern);
                if (path != nullptr) path[0] = '\0';
                SetDlgItemText(dlg, IDD_OUTPUTTOFILE_NAME, "");
            }
            // The radio buttons start at the current mode. With Screen, the name box is disabled
            // because no file is needed.
            if (app.fOutputToFile) {
                CheckDlgButton(
                    dlg, app.fOverwrite ? IDD_OUTPUTTOFILE_OVERWRITE : IDD_OUTPUTTOFILE_APPEND, 1);
            } else {
                CheckDlgButton(dlg, IDD_OUTPUTTOFILE_SCREEN, 1);
                EnableWindow(GetDlgItem(dlg, IDD_OUTPUTTOFILE_NAME), FALSE);
            }
            return TRUE;
        }
        case WM_COMMAND: {
            const WORD code = HIWORD(static_cast<DWORD>(lParam));
            switch (wParam) {
                case IDD_OUTPUTTOFILE_NAME:
                    if (code != EN_CHANGE) return FALSE;
                    // OK is refused only while file output is chosen and no name is typed.
                    EnableWindow(GetDlgItem(dlg, IDOK), !(app.fDlgOutputToFile && name_empty(dlg)));
                    return TRUE;
                case IDD_OUTPUTTOFILE_DIRECTORIES:
                    // The working buffer receives the selected directory and becomes the new
                    // listing pattern. Without that buffer, the double click is left to the
                    // default handling.
                    if (code != LBN_DBLCLK || app.pszDlgOutputPath == nullptr) return FALSE;
                    DlgDirSelect(dlg, app.pszDlgOutputPath, IDD_OUTPUTTOFILE_DIRECTORIES);
                    lstrcat(app.pszDlgOutputPath, "*.*");
                    list_directories(dlg, app.pszDlgOutputPath);
                    return TRUE;
                case IDD_OUTPUTTOFILE_SCREEN:
                    // The path is emptied when OK confirms Screen, not at the click,
                    // so that Cancel leaves the output as it was.
                    app.fDlgOutputToFile = 0;
                    app.fDlgOverwrite = 0;
                    SetDlgItemText(dlg, IDD_OUTPUTTOFILE_NAME, "");
                    CheckRadioButton(dlg, IDD_OUTPUTTOFILE_SCREEN, IDD_OUTPUTTOFILE_OVERWRITE,
                                     IDD_OUTPUTTOFILE_SCREEN);
                    EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
                    EnableWindow(GetDlgItem(dlg, IDD_OUTPUTTOFILE_NAME), FALSE);
                    return TRUE;
                case IDD_OUTPUTTOFILE_APPEND:
                    choose_file_mode(dlg, 0, IDD_OUTPUTTOFILE_APPEND);
                    return TRUE;
                case IDD_OUTPUTTOFILE_OVERWRITE:
                    choose_file_mode(dlg, 1, IDD_OUTPUTTOFILE_OVERWRITE);
                    return TRUE;
                case IDOK:
                    // With Screen chosen, the caller's path is emptied before confirm ends the
                    // dialog.
                    if (app.fDlgOutputToFile == 0) {
                        if (LPSTR target = reinterpret_cast<LPSTR>(GetProp(dlg, kProperty)))
                            target[0] = '\0';
                    }
                    confirm(dlg);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dlg, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        case WM_DESTROY:
            RemoveProp(dlg, kProperty);
            // LocalHandle recovers the handle from the locked pointer so the block can be unlocked
            // and freed. The pointer is then cleared so no later use sees the freed block.
            if (app.pszDlgOutputPath != nullptr) {
                const HLOCAL block = LocalHandle(app.pszDlgOutputPath);
                LocalUnlock(block);
                LocalFree(block);
                app.pszDlgOutputPath = nullptr;
            }
            return TRUE;
        default:
            return FALSE;
    }
}
EXPORT_PROC(KY, DIALOGOUTPUTTOFILEDLGPROC);
