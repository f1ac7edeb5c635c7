/*
 * Runs the modal Print To File dialog. ask_output_file points g_state at a State holding the
 * suggested name. dialog_proc fills the edit box from it on WM_INITDIALOG and, on OK, lets accept
 * check the typed name: it must not be blank, its folder must exist, a bare folder takes the
 * suggested file name, and an existing file needs a Yes before it is replaced. The chosen target
 * is copied out only when the dialog ends with IDOK.
 */
#include "drivers/pdf/print_to_file.h"

#include <sys/stat.h>

#include "drivers/common/printer_setup_ids.h"

namespace pdf_driver {

namespace {

struct State {
    std::string suggestion;
    Target chosen;
};

// Set and restored around each DialogBox call; dialog_proc reads it for the whole life of the
// dialog.
State* g_state = nullptr;  // the dialog is modal: one at a time

int say(HWND dialog, UINT id, const std::string& argument, UINT buttons) {
    char format[160] = "";
    // The string resource is a wsprintf format whose one string argument is `argument`; format
    // starts empty in case no string is loaded.
    LoadString(GetWindowWord(dialog, GWW_HINSTANCE), id, format, sizeof format);
    char text[512];
    wsprintf(text, format, argument.c_str());
    return MessageBox(dialog, text, "Print To File", buttons);
}

// Takes the typed name; answers false (having said why) when it will not do.
bool accept(HWND dialog, State& state) {
    char text[260] = "";
    GetDlgItemText(dialog, IDC_TOFILE_NAME, text, sizeof text);
    std::string name = text;
    // Only trailing spaces are dropped; leading ones stay and reach resolve.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.empty()) {
        say(dialog, IDS_TOFILE_NO_NAME, "", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    Target target = resolve(name);
    if (target.folder.empty()) {
        say(dialog, IDS_TOFILE_BAD_FOLDER, name, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (target.file.empty()) {
        // A folder: the document's own name in it.
        target.file = state.suggestion;
    }
    struct stat st {};
    std::string path = target.folder + "/" + target.file;
    // An existing file asks first, and any answer but Yes keeps the dialog open.
    if (::stat(path.c_str(), &st) == 0 &&
        say(dialog, IDS_TOFILE_REPLACE, name, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    state.chosen = target;
    return true;
}

BOOL CALLBACK dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, IDC_TOFILE_NAME, g_state->suggestion.c_str());
            // Selects the whole suggestion so that typing replaces it.
            SendDlgItemMessage(dialog, IDC_TOFILE_NAME, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) {
                if (accept(dialog, *g_state)) {
                    EndDialog(dialog, IDOK);
                } else {
                    // A rejected name leaves the dialog open with the focus back in the name box.
                    SetFocus(GetDlgItem(dialog, IDC_TOFILE_NAME));
                }
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool ask_output_file(HINSTANCE driver, const std::string& suggestion, Target* chosen) {
    State state{suggestion, {}};
    // The previous pointer is saved and restored, so a nested call leaves the outer dialog's state
    // in place.
    State* outer = g_state;
    g_state = &state;
    int answer = DialogBox(driver, "PrintToFile", GetActiveWindow(), dialog_proc);
    g_state = outer;
    if (answer != IDOK) return false;
    *chosen = state.chosen;
    return true;
}

}  // namespace pdf_driver
