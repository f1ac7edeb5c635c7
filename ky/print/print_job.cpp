// The print job: a pad's lines as its edit control holds them, page by page,
// while the progress dialog offers Cancel.
#include "print/print_text.h"
#include "print/printer.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

constexpr int kDocumentNameSize = 300;
constexpr int kDocumentNameLength = 31;  // what STARTDOC is given at most

void show_failure(HWND pad) {
    AppState& app = App();
    char title[kDocumentNameSize];
    GetWindowText(pad, title, kDocumentNameSize);
    char format[KY_PRINT_TEXT_SIZE];
    LoadString(app.hInst, IDS_CANTPRINT, format, KY_PRINT_TEXT_SIZE);
    char text[KY_PRINT_TEXT_SIZE];
    FormatTitleText(text, format, title);
    MessageBox(pad, text, app.szCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Prints the edit control's lines on the open document; answers TRUE when
// the document was ended, FALSE when it has to be aborted.
BOOL print_lines(HDC dc, HWND edit) {
    AppState& app = App();
    app.printLine = 0;
    app.printLineHeight = HIWORD(GetTextExtent(dc, "CC", 2));
    app.printPageHeight = static_cast<WORD>(GetDeviceCaps(dc, VERTRES));
    // A device without a page height cannot be paged.
    if (app.printPageHeight == 0) return FALSE;
    app.printLineCount = static_cast<WORD>(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
    app.printPageCount = static_cast<WORD>(
        static_cast<DWORD>(app.printLineCount) * app.printLineHeight / app.printPageHeight + 1);
    SendMessage(app.hDlgPrint, WM_COMMAND, IDD_PRINT_PAGES, 0);
    const HLOCAL buffer = static_cast<HLOCAL>(SendMessage(edit, EM_GETHANDLE, 0, 0));

    int y = 0;
    while (app.printLine < app.printLineCount) {
        if (y + app.printLineHeight > app.printPageHeight) {
            SendMessage(app.hDlgPrint, WM_COMMAND, IDD_PRINT_PAGES, 0);
            if (Escape(dc, NEWFRAME, 0, nullptr, nullptr) < 0) return FALSE;
            if (app.fAbortPrint) return FALSE;
            y = 0;
        }
        const int start = static_cast<int>(SendMessage(edit, EM_LINEINDEX, app.printLine, 0));
        // A line that is gone (the text changed while messages ran) is skipped.
        if (start >= 0) {
            const int length = static_cast<int>(SendMessage(edit, EM_LINELENGTH, start, 0));
            const char* text = LocalLock(buffer);
            if (text != nullptr) TextOut(dc, 0, y, text + start, length);
            LocalUnlock(buffer);
        }
        if (app.fAbortPrint) return FALSE;
        y += app.printLineHeight;
        ++app.printLine;
    }
    return Escape(dc, NEWFRAME, 0, nullptr, nullptr) >= 0 &&
           Escape(dc, ENDDOC, 0, nullptr, nullptr) >= 0;
}

// From the printer DC on: the dialog, the document and its pages. Answers
// TRUE when the document was printed whole.
BOOL run_job(HWND pad, HDC dc, LPSTR name, LPSTR title, FARPROC abort_proc, FARPROC progress_proc) {
    AppState& app = App();
    app.hDlgPrint = CreateDialog(app.hInst, "DialogPrinterProgressDlg", pad,
                                 reinterpret_cast<DLGPROC>(progress_proc));
    if (app.hDlgPrint == 0) return FALSE;
    SendMessage(app.hDlgPrint, WM_COMMAND, IDD_PRINT_TITLE, reinterpret_cast<LPARAM>(title));
    SendMessage(app.hDlgPrint, WM_COMMAND, IDD_PRINT_DEVICE, 0);
    ShowWindow(app.hDlgPrint, SW_SHOW);
    UpdateWindow(app.hDlgPrint);

    if (Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(abort_proc), nullptr) < 0)
        return FALSE;
    name[kDocumentNameLength] = '\0';
    if (Escape(dc, STARTDOC, lstrlen(name), name, nullptr) < 0) return FALSE;
    if (print_lines(dc, GetWindowWord(pad, PAD_EDIT))) return TRUE;
    Escape(dc, ABORTDOC, 0, nullptr, nullptr);
    return FALSE;
}

}  // namespace

void PrintPad(HWND pad) {
    AppState& app = App();
    app.hDlgPrint = 0;
    app.fAbortPrint = 0;

    char name[kDocumentNameSize];
    const int prefix = LoadString(app.hInst, IDS_PRINTJOB, name, kDocumentNameSize);
    LPSTR title = name + prefix;
    GetWindowText(pad, title, kDocumentNameSize - prefix);

    BOOL printed = FALSE;
    const FARPROC abort_proc =
        MakeProcInstance(reinterpret_cast<FARPROC>(&DIALOGPRINTERABORTDLGPROC), app.hInst);
    const FARPROC progress_proc =
        MakeProcInstance(reinterpret_cast<FARPROC>(&DIALOGPRINTERPROGRESSDLGPROC), app.hInst);
    HDC dc = 0;
    if (abort_proc != nullptr && progress_proc != nullptr) dc = GetPrinterDC();
    if (dc != 0) {
        // The progress line names the printer by its device name.
        lstrcpy(app.szPrintDevice, app.szPrinterSpec);
        EnableWindow(app.hwndFrame, FALSE);
        printed = run_job(pad, dc, name, title, abort_proc, progress_proc);
    }

    EnableWindow(app.hwndFrame, TRUE);
    if (app.hDlgPrint != 0) DestroyWindow(app.hDlgPrint);
    app.hDlgPrint = 0;
    if (dc != 0) DeleteDC(dc);
    if (abort_proc != nullptr) FreeProcInstance(abort_proc);
    if (progress_proc != nullptr) FreeProcInstance(progress_proc);
    if (!printed && !app.fAbortPrint) show_failure(pad);
}
