// The Find dialog: the search text, the case switch, Next and Previous.
#pragma once

#include "windows.h"

// The dialog procedure of "DialogFindDlg".
BOOL DIALOGFINDDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
// Command Find: runs the dialog modally, owned by the frame.
void RunFindDialog();
