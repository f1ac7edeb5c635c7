/*
 * Dialog procedure for the user id and password held in the application state. On opening it fills
 * both boxes from szUserId and szPassword, masks the password with '*', caps each box at
 * KY_NAME_SIZE - 1 characters and selects the id. OK copies both boxes back; Cancel leaves the
 * state untouched.
 */
#include "exchange/user_dialog.h"

#include "res/ky_ids.h"
#include "shell/app_state.h"

BOOL DIALOGUSERIDENTIFYDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    AppState& app = App();
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessage(dlg, IDD_USER_PASSWORD, EM_SETPASSWORDCHAR, '*', 0);
            SetDlgItemText(dlg, IDD_USER_ID, app.szUserId);
            SetDlgItemText(dlg, IDD_USER_PASSWORD, app.szPassword);
            SendDlgItemMessage(dlg, IDD_USER_ID, EM_LIMITTEXT, KY_NAME_SIZE - 1, 0);
            SendDlgItemMessage(dlg, IDD_USER_PASSWORD, EM_LIMITTEXT, KY_NAME_SIZE - 1, 0);
            // Selecting 0 through 32767 takes in the whole id, so typing replaces it.
            SendDlgItemMessage(dlg, IDD_USER_ID, EM_SETSEL, 0, MAKELPARAM(0, 32767));
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                // Any notification from the id box rechecks its length, so OK is enabled only
                // while an id is typed. The password may stay empty.
                case IDD_USER_ID:
                    EnableWindow(GetDlgItem(dlg, IDOK),
                                 SendDlgItemMessage(dlg, IDD_USER_ID, WM_GETTEXTLENGTH, 0, 0) != 0);
                    return TRUE;
                case IDOK:
                    // Each copy takes at most KY_NAME_SIZE bytes, terminator included, which
                    // matches the limits set on the boxes at start.
                    GetDlgItemText(dlg, IDD_USER_ID, app.szUserId, KY_NAME_SIZE);
                    GetDlgItemText(dlg, IDD_USER_PASSWORD, app.szPassword, KY_NAME_SIZE);
                    EndDialog(dlg, 1);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dlg, 2);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}
EXPORT_PROC(KY, DIALOGUSERIDENTIFYDLGPROC);
