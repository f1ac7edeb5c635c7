/*
 * Runs the modal setup dialog over a working copy of the settings: run_setup_dialog hands a
 * SetupState to DialogBoxParam, setup_proc keeps it in g_state from WM_INITDIALOG on, init fills
 * the controls from it and accept validates them into the copy. The caller's settings are replaced
 * only when the dialog answers IDOK. host_folder resolves a DOS or host folder name to an existing
 * host directory.
 */
#include "drivers/common/setup_dialog.h"

#include <sys/stat.h>

#include "drivers/common/printer_setup_ids.h"
#include "kyx/dos_paths.h"

namespace print_driver {

namespace {

// Pointers valid for one dialog only; settings points at the working copy, not the caller's
// settings.
struct SetupState {
    const DriverInfo* info;
    const std::string* device;
    const std::vector<print_render::Paper>* papers;
    Settings* settings;
};

void show_message(HWND dialog, UINT id, const std::string& argument) {
    // Starts empty so that a string LoadString cannot find gives an empty message; wsprintf then
    // fills the format with `argument`.
    char format[160] = "";
    LoadString(GetWindowWord(dialog, GWW_HINSTANCE), id, format, sizeof format);
    char text[512];
    wsprintf(text, format, argument.c_str());
    MessageBox(dialog, text, "Printer Setup", MB_OK | MB_ICONEXCLAMATION);
}

// A driver without an output folder: the folder's row goes, the buttons
// move up into its place and the dialog shrinks by as much.
void remove_folder_row(HWND dialog) {
    HWND label = GetDlgItem(dialog, IDC_SETUP_FOLDER_LABEL);
    HWND folder = GetDlgItem(dialog, IDC_SETUP_FOLDER);
    RECT top{}, ok{};
    GetWindowRect(label, &top);
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    // The distance in screen pixels from the folder label's top to the OK button's top: a label at
    // 200 and OK at 230 move both buttons up by 30 and shorten the dialog by 30.
    int shift = ok.top - top.top;
    ShowWindow(label, SW_HIDE);
    ShowWindow(folder, SW_HIDE);
    for (int id : {IDOK, IDCANCEL}) {
        HWND button = GetDlgItem(dialog, id);
        RECT r{};
        GetWindowRect(button, &r);
        // GetWindowRect gives screen coordinates while MoveWindow on a child takes client
        // coordinates, hence the conversion.
        POINT corner{r.left, r.top - shift};
        ScreenToClient(dialog, &corner);
        MoveWindow(button, corner.x, corner.y, r.right - r.left, r.bottom - r.top, FALSE);
    }
    RECT whole{};
    GetWindowRect(dialog, &whole);
    MoveWindow(dialog, whole.left, whole.top, whole.right - whole.left,
               whole.bottom - whole.top - shift, FALSE);
}

void init(HWND dialog, const SetupState& state) {
    SetDlgItemText(dialog, IDC_SETUP_DEVICE, state.device->c_str());
    HWND list = GetDlgItem(dialog, IDC_SETUP_PAPER);
    // Stays 0, the first paper, when none matches both media and code of the settings; if several
    // match, the last one wins.
    int selected = 0;
    for (std::size_t i = 0; i < state.papers->size(); ++i) {
        const auto& paper = (*state.papers)[i];
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper.name.c_str()));
        if (paper.media == state.settings->paper.media &&
            paper.code == state.settings->paper.code) {
            selected = static_cast<int>(i);
        }
    }
    SendMessage(list, LB_SETCURSEL, selected, 0);
    CheckRadioButton(dialog, IDC_SETUP_PORTRAIT, IDC_SETUP_LANDSCAPE,
                     state.settings->landscape ? IDC_SETUP_LANDSCAPE : IDC_SETUP_PORTRAIT);
    SetDlgItemInt(dialog, IDC_SETUP_COPIES, state.settings->copies, FALSE);
    if (state.info->has_folder) {
        SetDlgItemText(dialog, IDC_SETUP_FOLDER, state.settings->folder.c_str());
    } else {
        remove_folder_row(dialog);
    }
}

// Takes the dialog's choices; answers false (having told the user why) when
// one is not acceptable.
bool accept(HWND dialog, const SetupState& state) {
    BOOL ok = FALSE;
    UINT copies = GetDlgItemInt(dialog, IDC_SETUP_COPIES, &ok, FALSE);
    // ok is FALSE when the field does not hold a number; the range 1 to 999 is the same one the
    // SETCOPYCOUNT escape clamps to.
    if (!ok || copies < 1 || copies > 999) {
        show_message(dialog, IDS_SETUP_BAD_COPIES, "");
        SetFocus(GetDlgItem(dialog, IDC_SETUP_COPIES));
        return false;
    }
    std::string folder;
    if (state.info->has_folder) {
        char text[260] = "";
        GetDlgItemText(dialog, IDC_SETUP_FOLDER, text, sizeof text);
        folder = text;
        // An empty folder is accepted as is; a non-empty one must resolve to an existing
        // directory.
        if (!folder.empty() && host_folder(folder).empty()) {
            show_message(dialog, IDS_SETUP_BAD_FOLDER, folder);
            SetFocus(GetDlgItem(dialog, IDC_SETUP_FOLDER));
            return false;
        }
    }
    // LB_GETCURSEL answers a negative LB_ERR when nothing is selected, and then the paper is left
    // as it was.
    LRESULT index = SendDlgItemMessage(dialog, IDC_SETUP_PAPER, LB_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<std::size_t>(index) < state.papers->size()) {
        state.settings->paper = (*state.papers)[index];
    }
    state.settings->landscape = IsDlgButtonChecked(dialog, IDC_SETUP_LANDSCAPE) != 0;
    state.settings->copies = static_cast<int>(copies);
    state.settings->folder = folder;
    return true;
}

// The state of the dialog on the screen (it is modal: one at a time).
SetupState* g_state = nullptr;

BOOL CALLBACK setup_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // lParam is the SetupState from run_setup_dialog; WM_COMMAND carries no such pointer
            // and reads it back from g_state.
            g_state = reinterpret_cast<SetupState*>(lParam);
            init(dialog, *g_state);
            return TRUE;
        case WM_COMMAND: {
            SetupState* state = g_state;
            if (wParam == IDC_SETUP_PORTRAIT || wParam == IDC_SETUP_LANDSCAPE) {
                CheckRadioButton(dialog, IDC_SETUP_PORTRAIT, IDC_SETUP_LANDSCAPE,
                                 static_cast<int>(wParam));
                return TRUE;
            }
            if (wParam == IDOK) {
                // A refused value keeps the dialog open, with focus already moved to the field at
                // fault.
                if (state && accept(dialog, *state)) EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

std::string host_folder(const std::string& name) {
    if (name.empty()) return "";
    if (name[0] == '/') {
        struct stat st {};
        return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? name : "";
    }
    char host[MAX_HOST_PATH];
    BYTE attributes = 0;
    if (DosNameToHostPath(name.c_str(), host, sizeof host, &attributes) <= 0) return "";
    return (attributes & FA_DIREC) ? host : "";
}

int run_setup_dialog(HWND owner, HINSTANCE driver, const DriverInfo& info,
                     const std::string& device, const std::vector<print_render::Paper>& papers,
                     Settings& settings) {
    Settings working = settings;
    SetupState state{&info, &device, &papers, &working};
    // Saved and restored afterwards, so a dialog opened while another is being handled leaves the
    // outer one its own state.
    SetupState* outer = g_state;
    int answer =
        DialogBoxParam(driver, "PrinterSetup", owner, setup_proc, reinterpret_cast<LPARAM>(&state));
    g_state = outer;
    if (answer == IDOK) settings = working;
    return answer;
}

}  // namespace print_driver
