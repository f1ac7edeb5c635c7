#include "exchange/error_report.h"
#include "exchange/exchange_file.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

constexpr char kFileProperty[] = "DialogErrorFileHandleProperty";
constexpr char kWindowProperty[] = "DialogErrorWindowProperty";

// Centres the dialog on the screen, its left edge on a multiple of 8.
void place(HWND dlg) {
    RECT r;
    GetWindowRect(dlg, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const int x = ((GetSystemMetrics(SM_CXSCREEN) - w) / 2 + 4) & ~7;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    MoveWindow(dlg, x, y, w, h, FALSE);
}

// The most expected tokens listed: more than the DBA's grammar has, and as
// many as a person reads. A longer list is cut, and says so in its last line.
constexpr LONG kMaxListed = 256;

// Adds the expected tokens of the response to list box 49, in one pass.
void list_expected(HWND dlg, HFILE file) {
    const LONG length = FindRecord(file, RecExpected);
    if (length < 0) return;
    const HGLOBAL block = ReadRecordData(file, length);
    const char* data = block != 0 ? GlobalLock(block) : nullptr;
    if (data == nullptr) return;
    // The block holds two zero bytes behind the data, so every text ends in it.
    LONG count = 0;
    for (LONG at = 0; at < length && data[at] != '\0'; at += lstrlen(data + at) + 1, ++count) {
        if (count < kMaxListed)
            SendDlgItemMessage(dlg, IDD_ERROR_EXPECTED, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(data + at));
    }
    GlobalUnlock(block);
    GlobalFree(block);
    if (count > kMaxListed) {
        // Inserted, not added: it stays last, out of the sorted order.
        char more[64];
        wsprintf(more, "... (%ld more not listed)", count - kMaxListed);
        SendDlgItemMessage(dlg, IDD_ERROR_EXPECTED, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(more));
    }
}

}  // namespace

BOOL DIALOGERRORDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            place(dlg);
            DeleteMenu(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND);
            const DWORD value = static_cast<DWORD>(lParam);
            SetProp(dlg, kFileProperty, LOWORD(value));
            SetProp(dlg, kWindowProperty, HIWORD(value));
            const HFILE file = static_cast<HFILE>(GetProp(dlg, kFileProperty));
            const HWND pad = static_cast<HWND>(GetProp(dlg, kWindowProperty));
            if (const HLOCAL report = ComposeErrorReport(pad, file)) {
                SetDlgItemText(dlg, IDD_ERROR_REPORT, LocalLock(report));
                LocalUnlock(report);
                LocalFree(report);
            }
            list_expected(dlg, file);
            SendDlgItemMessage(dlg, IDD_ERROR_EXPECTED, LB_SETCURSEL, 0, 0);
            return TRUE;
        }
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(dlg, 0);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            RemoveProp(dlg, kFileProperty);
            RemoveProp(dlg, kWindowProperty);
            return FALSE;
        default:
            return FALSE;
    }
}

EXPORT_PROC(KY, DIALOGERRORDLGPROC);
