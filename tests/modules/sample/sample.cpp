// SAMPLE.DLL, a module loaded at run time by the tests: two exported
// procedures (by name and ordinal), a string and a dialog of its own.
#include "sample_ids.h"
#include "win/library_module.h"
#include "windows.h"

// Adds two numbers.
int WINAPI SampleSum(int a, int b) {
    return a + b;
}

// The dialog "SampleDlg": shows the module's greeting (from its own string
// table, through the dialog's instance) and "Sum: N" for the N it was given;
// OK ends it with 7.
BOOL CALLBACK SampleDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            char text[64];
            LoadString(GetWindowWord(hDlg, GWW_HINSTANCE), IDS_GREETING, text, sizeof text);
            SetDlgItemText(hDlg, ID_SAMPLE_GREETING, text);
            wsprintf(text, "Sum: %d", static_cast<int>(lParam));
            SetDlgItemText(hDlg, ID_SAMPLE_SUM, text);
            return TRUE;
        }
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(hDlg, wParam == IDOK ? 7 : 2);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

namespace {

const KY_MODULE_EXPORT sample_exports[] = {
    KY_EXPORT(SampleSum, 1),
    KY_EXPORT(SampleDlgProc, 2),
};

}  // namespace

KY_MODULE(SAMPLE, sample_exports);
