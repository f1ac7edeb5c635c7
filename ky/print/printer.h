// Printing: the current printer named by WIN.INI, Printer Setup through the
// printer driver's own dialog, and printing a pad page by page.
#pragma once

#include "windows.h"

// Reads [windows] device=, splits it in place into szPrinterSpec, drops a
// retained device mode of another device, and makes a printer DC with the
// retained settings. Sets printerLevel (0 none, 1 a DC, 2 the driver also has
// EXTDEVICEMODE). Answers the DC, which the caller deletes, or 0.
HDC GetPrinterDC();
// Shows the printer driver's setup dialog and retains what the user confirms
// in hDevMode (never written to WIN.INI). Answers 1 when confirmed, else 0.
int PrinterSetup();
// Prints the pad's lines on the current printer with the progress dialog.
void PrintPad(HWND pad);

// The print job's abort procedure: runs the program's waiting messages and
// answers FALSE once the user has cancelled.
BOOL DIALOGPRINTERABORTDLGPROC(HDC hdc, int code);
// The progress dialog "DialogPrinterProgressDlg".
BOOL DIALOGPRINTERPROGRESSDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
