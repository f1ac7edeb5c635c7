// Window-manager functions that KY calls and that the API façade is about to
// declare (dialog manager, message boxes, system menus). Declared here with
// their standard signatures until windows.h has them; remove this header then.
#pragma once

#include "windows.h"

int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);
int DialogBoxParam(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc,
                   LPARAM lParamInit);
void EndDialog(HWND hwndDlg, int nResult);
void SetDlgItemText(HWND hwndDlg, int idDlgItem, LPCSTR lpsz);
LRESULT SendDlgItemMessage(HWND hwndDlg, int idDlgItem, UINT uMsg, WPARAM wParam, LPARAM lParam);
HMENU GetSystemMenu(HWND hwnd, BOOL fRevert);
BOOL DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags);
