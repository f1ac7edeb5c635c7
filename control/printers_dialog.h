// The Printers dialog: the installed printers, the default printer, and each
// printer's setup through its driver.
#pragma once

#include "windows.h"

BOOL PRINTERSDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog modally; answers when it is closed.
void RunPrintersDialog(HINSTANCE instance);
