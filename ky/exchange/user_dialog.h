// The Database User dialog: the user id and password sent with every query.
#pragma once

#include "windows.h"

// The dialog procedure of "DialogUserIdentifyDlg"; ends with 1 (OK, the
// values taken) or 2 (Cancel, nothing changed).
BOOL DIALOGUSERIDENTIFYDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
