/*
 * Find dialog over the search text and case switch kept in the application state. Either search
 * button stores the typed text, calls SearchPad with the dialog as owner, and then closes the
 * dialog. Next and Previous stay enabled only while the text box holds something. RunFindDialog
 * wraps the procedure in a proc instance for the modal run and frees it once the dialog has ended.
 */
#include "pad/find_dialog.h"

#include "pad/search.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

void enable_buttons(HWND dlg, BOOL on) {
    EnableWindow(GetDlgItem(dlg, IDD_FIND_NEXT), on);
    EnableWindow(GetDlgItem(dlg, IDD_FIND_PREVIOUS), on);
}

void search(HWND dlg, BOOL backward) {
    AppState& app = App();
    // The text is stored before SearchPad runs, so szFindText already holds it during the search
    // and the dialog shows it again next time.
    GetDlgItemText(dlg, IDD_FIND_TEXT, app.szFindText, KY_NAME_SIZE);
    SearchPad(dlg, backward);
    // Whatever the search finds, the dialog closes after one search.
    EndDialog(dlg, 0);
}

}  // namespace

BOOL DIALOGFINDDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    switch (message) {
        case WM_INITDIALOG:
            CheckDlgButton(dlg, IDD_FIND_CASE, app.fCaseSensitive);
            SetDlgItemText(dlg, IDD_FIND_TEXT, app.szFindText);
            // The buttons start disabled only for an empty saved text; after that, the EN_CHANGE
            // handling keeps them in step.
            if (app.szFindText[0] == '\0') enable_buttons(dlg, FALSE);
            SendDlgItemMessage(dlg, IDD_FIND_TEXT, EM_LIMITTEXT, KY_NAME_SIZE - 1, 0);
            SendDlgItemMessage(dlg, IDD_FIND_TEXT, EM_SETSEL, 0, MAKELPARAM(0, KY_NAME_SIZE));
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                case IDD_FIND_CASE:
                    // The flag is flipped from its stored value, not read back from the control,
                    // so flag and box stay equal only while both change here alone.
                    app.fCaseSensitive = app.fCaseSensitive ? 0 : 1;
                    CheckDlgButton(dlg, IDD_FIND_CASE, app.fCaseSensitive);
                    return TRUE;
                case IDD_FIND_TEXT:
                    // Only EN_CHANGE is handled; other notifications from the box answer FALSE and
                    // go to default handling.
                    if (HIWORD(static_cast<DWORD>(lParam)) != EN_CHANGE) return FALSE;
                    enable_buttons(dlg, GetWindowTextLength(GetDlgItem(dlg, IDD_FIND_TEXT)) > 0);
                    return TRUE;
                case IDD_FIND_NEXT:
                    search(dlg, FALSE);
                    return TRUE;
                case IDD_FIND_PREVIOUS:
                    search(dlg, TRUE);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dlg, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}
EXPORT_PROC(KY, DIALOGFINDDLGPROC);

void RunFindDialog() {
    AppState& app = App();
    const FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(&DIALOGFINDDLGPROC), app.hInst);
    DialogBox(app.hInst, "DialogFindDlg", app.hwndFrame, reinterpret_cast<DLGPROC>(proc));
    // Freed only after DialogBox returns, since the dialog is called through it until then.
    FreeProcInstance(proc);
}
