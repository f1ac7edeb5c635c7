// The About box: the program's icon, name and build stamps.
#include "res/ky_ids.h"
#include "shell/app_state.h"
#include "shell/shell.h"

// Fills the three stamp fields from the record; a stamp whose resource LoadStamp could not find
// stays empty, since the record starts zeroed.
BOOL DIALOGABOUTDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    AppState& app = App();
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(dlg, IDD_ABOUT_DATE, app.szDateStamp);
            SetDlgItemText(dlg, IDD_ABOUT_TIME, app.szTimeStamp);
            SetDlgItemText(dlg, IDD_ABOUT_VERSION, app.szVersionStamp);
            return TRUE;
        // Any command, whether OK or closing the box, ends the dialog with 0.
        case WM_COMMAND:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
    }
}
EXPORT_PROC(KY, DIALOGABOUTDLGPROC);
