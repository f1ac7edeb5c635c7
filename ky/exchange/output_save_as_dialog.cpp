// The Save Derived Table dialog: a table too large for a pad goes whole into
// a file the user names, or is discarded.
#include "exchange/exchange_file.h"
#include "exchange/output_dialogs.h"
#include "exchange/result_delivery.h"
#include "pad/file_errors.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

// The response file's handle is kept under this name from WM_INITDIALOG until WM_DESTROY, and save
// reads it back from there.
constexpr char kProperty[] = "DialogOutputSaveAsProperty";

void list_directories(HWND dlg, LPSTR pattern) {
    DlgDirList(dlg, pattern, IDD_OUTPUTSAVEAS_DIRECTORIES, IDD_OUTPUTSAVEAS_PATH,
               DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
}

void save(HWND dlg) {
    AppState& app = App();
    char name[KY_PATH_SIZE];
    GetDlgItemText(dlg, IDD_OUTPUTSAVEAS_NAME, name, sizeof name);
    // Opening for reading is only a test of whether the name already exists. The probe is closed
    // at once, and an existing file must be confirmed through the IDS_REPLACE question.
    const HFILE existing = _lopen(name, OF_READ);
    if (existing != HFILE_ERROR) {
        _lclose(existing);
        char format[128];
        char text[128 + KY_PATH_SIZE];
        LoadString(app.hInst, IDS_REPLACE, format, sizeof format);
        wsprintf(text, format, static_cast<LPSTR>(name));
        if (MessageBox(dlg, text, app.szCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            SetFocus(GetDlgItem(dlg, IDD_OUTPUTSAVEAS_NAME));
            return;
        }
    }
    const HCURSOR previous = SetCursor(app.hWaitCursor);
    // A failed _lcreat leaves out negative. WriteResultFile then shows the error and answers 0,
    // and the user can try another name.
    const HFILE out = _lcreat(name, 0);
    const HFILE response = static_cast<HFILE>(GetProp(dlg, kProperty));
    // The search also moves the response file back to the start of RecText's data, so each new
    // attempt decodes the table from its beginning.
    const LONG length = FindRecord(response, RecText);
    // The file is written as an overwrite, so it ends where the table ends.
    if (WriteResultFile(out, name, response, TRUE, length) == 1) {
        // The table takes the file's place at the close, which may still fail.
        if (_lclose(out) == 0) {
            SetCursor(previous);
            EndDialog(dlg, 1);
            return;
        }
        FileErrorBox(dlg, name, IDD_OUTPUTSAVEAS_NAME, MB_OK);
    } else if (out >= 0) {
        _lclose(out);  // a failed write: the old file stays
    }
    SetFocus(GetDlgItem(dlg, IDD_OUTPUTSAVEAS_NAME));
    SetCursor(previous);
}

}  // namespace

BOOL DIALOGOUTPUTSAVEASDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // lParam is the open response file handle that DeliverResult's dialog call passes in.
            SetProp(dlg, kProperty, lParam);
            SetDlgItemText(dlg, IDD_OUTPUTSAVEAS_NAME, "");
            char pattern[] = "*.*";
            list_directories(dlg, pattern);
            // The typed name is limited to KY_PATH_SIZE - 1 characters, so together with its NUL
            // it fits the name buffer in save.
            SendDlgItemMessage(dlg, IDD_OUTPUTSAVEAS_NAME, EM_LIMITTEXT, KY_PATH_SIZE - 1, 0);
            // OK stays disabled until the name box holds text; the EN_CHANGE branch keeps it in
            // step after that.
            EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
            return TRUE;
        }
        case WM_COMMAND: {
            const WORD code = HIWORD(static_cast<DWORD>(lParam));
            switch (wParam) {
                case IDD_OUTPUTSAVEAS_NAME:
                    if (code != EN_CHANGE) return FALSE;
                    EnableWindow(GetDlgItem(dlg, IDOK),
                                 GetWindowTextLength(GetDlgItem(dlg, IDD_OUTPUTSAVEAS_NAME)) > 0);
                    return TRUE;
                case IDD_OUTPUTSAVEAS_DIRECTORIES: {
                    if (code != LBN_DBLCLK) return FALSE;
                    char path[KY_PATH_SIZE];
                    // The selected directory or drive, followed by "*.*", becomes the pattern that
                    // DlgDirList uses to switch to it and list its contents.
                    DlgDirSelect(dlg, path, IDD_OUTPUTSAVEAS_DIRECTORIES);
                    lstrcat(path, "*.*");
                    list_directories(dlg, path);
                    return TRUE;
                }
                case IDOK:
                    save(dlg);
                    return TRUE;
                // Cancel, which also serves Escape, ends with 0 and writes nothing, so the table
                // is discarded.
                case IDCANCEL:
                    EndDialog(dlg, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        case WM_DESTROY:
            RemoveProp(dlg, kProperty);
            return TRUE;
        default:
            return FALSE;
    }
}
EXPORT_PROC(KY, DIALOGOUTPUTSAVEASDLGPROC);
