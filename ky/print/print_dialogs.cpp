// The print job's progress dialog and its abort procedure.
#include "print/print_text.h"
#include "print/printer.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

void fill_line(HWND dlg, int id, LPCSTR text) {
    SetDlgItemText(dlg, id, text);
}

// The page being printed (by the same estimate as the total) and the total.
void show_pages(HWND dlg) {
    AppState& app = App();
    // A zero page height would divide by zero, so nothing is shown.
    if (app.printPageHeight == 0) return;
    const DWORD page =
        static_cast<DWORD>(app.printLine) * app.printLineHeight / app.printPageHeight + 1;
    char format[KY_PRINT_TEXT_SIZE];
    LoadString(app.hInst, IDS_PRINTPAGES, format, KY_PRINT_TEXT_SIZE);
    char text[KY_PRINT_TEXT_SIZE];
    wsprintf(text, format, static_cast<int>(page), static_cast<int>(app.printPageCount));
    fill_line(dlg, IDD_PRINT_PAGES, text);
}

}  // namespace

BOOL DIALOGPRINTERPROGRESSDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    // Each part is filled in on a WM_COMMAND whose wParam is that part's id.
    if (message != WM_COMMAND) return FALSE;
    char format[KY_PRINT_TEXT_SIZE];
    char text[KY_PRINT_TEXT_SIZE];
    switch (wParam) {
        case IDD_PRINT_TITLE:
            LoadString(app.hInst, IDS_PRINTING, format, KY_PRINT_TEXT_SIZE);
            // lParam carries the title string.
            FormatTitleText(text, format, reinterpret_cast<LPCSTR>(lParam));
            fill_line(dlg, IDD_PRINT_TITLE, text);
            return TRUE;
        case IDD_PRINT_DEVICE:
            LoadString(app.hInst, IDS_PRINTDEVICE, format, KY_PRINT_TEXT_SIZE);
            FormatDeviceText(text, format, app.szPrintDevice,
                             app.pszPrinterPort != nullptr ? app.pszPrinterPort : "");
            fill_line(dlg, IDD_PRINT_DEVICE, text);
            return TRUE;
        case IDD_PRINT_PAGES:
            show_pages(dlg);
            return TRUE;
        case IDCANCEL:
            // Cancel does not close the dialog; it only sets the flag that the abort procedure and
            // the print loop check.
            app.fAbortPrint = 1;
            return TRUE;
        default:
            return FALSE;
    }
}
EXPORT_PROC(KY, DIALOGPRINTERPROGRESSDLGPROC);

BOOL DIALOGPRINTERABORTDLGPROC(HDC, int) {
    AppState& app = App();
    MSG msg;
    // Messages are pumped while printing, so Cancel can be pressed. The loop stops as soon as the
    // flag is set; FALSE then tells GDI to abort.
    while (!app.fAbortPrint && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // Messages for the progress dialog go through IsDialogMessage for its keyboard handling.
        if (app.hDlgPrint != 0 && IsDialogMessage(app.hDlgPrint, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return app.fAbortPrint ? FALSE : TRUE;
}
EXPORT_PROC(KY, DIALOGPRINTERABORTDLGPROC);
