// Every menu command and accelerator key, carried out or sent on.
#include "exchange/database_link.h"
#include "exchange/output_dialogs.h"
#include "exchange/user_dialog.h"
#include "pad/pad_files.h"
#include "print/printer.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"
#include "shell/shell.h"

namespace {

// Binds the procedure to this copy's data segment and runs the modal box owned by the frame, with
// `parameter` as the WM_INITDIALOG lParam. The binding is freed once the box ends, and the answer
// is the value the box passed to EndDialog.
int run_dialog(LPCSTR name, FARPROC procedure, LPARAM parameter) {
    AppState& app = App();
    const FARPROC proc = MakeProcInstance(procedure, app.hInst);
    const int result =
        DialogBoxParam(app.hInst, name, app.hwndFrame, reinterpret_cast<DLGPROC>(proc), parameter);
    FreeProcInstance(proc);
    return result;
}

// The path buffer starts zeroed, so it is still empty when the Open box writes no name, and then
// no pad opens. When the allocation fails, nothing happens.
void open_file() {
    const HLOCAL block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, KY_PATH_SIZE);
    if (block == 0) return;
    LPSTR buffer = LocalLock(block);
    run_dialog("DialogOpenDlg", reinterpret_cast<FARPROC>(&DIALOGOPENDLGPROC),
               reinterpret_cast<LPARAM>(buffer));
    if (buffer[0] != '\0') OpenPad(buffer);
    LocalUnlock(block);
    LocalFree(block);
}

// The box edits szOutputPath and the output flags. Afterwards the menu check follows
// fOutputToFile, whether the box was confirmed or cancelled.
void output_to_file() {
    AppState& app = App();
    run_dialog("DialogOutputToFileDlg", reinterpret_cast<FARPROC>(&DIALOGOUTPUTTOFILEDLGPROC),
               reinterpret_cast<LPARAM>(app.szOutputPath));
    CheckMenuItem(GetMenu(app.hwndFrame), IDM_OUTPUTTOFILE,
                  MF_BYCOMMAND | (app.fOutputToFile ? MF_CHECKED : MF_UNCHECKED));
}

// Nothing closes unless every pad agrees first. The client stays hidden while its pads are
// destroyed and is shown again afterwards.
void close_all() {
    AppState& app = App();
    if (!QueryCloseAll()) return;
    ShowWindow(app.hwndClient, SW_HIDE);
    SendMessage(app.hwndClient, WM_MDIRESTORE, app.hwndActivePad, 0);
    for (;;) {
        // The first unowned child is looked up afresh on each round, because destroying a pad
        // changes the list. Owned children, the icons' titles, are skipped, and the loop ends once
        // only those remain.
        HWND pad = GetWindow(app.hwndClient, GW_CHILD);
        while (pad != 0 && GetWindow(pad, GW_OWNER) != 0)
            pad = GetWindow(pad, GW_HWNDNEXT);
        if (pad == 0) break;
        SendMessage(app.hwndClient, WM_MDIDESTROY, pad, 0);
    }
    ShowWindow(app.hwndClient, SW_SHOW);
}

// `key` goes to WinHelp as its data; it is nullptr for the index commands.
void help(LPCSTR file, UINT command, LPCSTR key) {
    WinHelp(App().hwndFrame, file, command, reinterpret_cast<LPARAM>(key));
}

}  // namespace

// Edit commands go straight to the active edit control, and file, search and wrap commands to the
// active pad. InitFrameMenu greys all of them while no pad is open.
LRESULT FrameCommand(WPARAM command, LPARAM lParam) {
    AppState& app = App();
    const HWND pad = app.hwndActivePad;
    const HWND edit = app.hwndActiveEdit;
    switch (command) {
        case IDM_NEW:
            OpenPad(nullptr);
            break;
        case IDM_OPEN:
            open_file();
            break;
        case IDM_SAVE:
        case IDM_SAVEAS:
        case IDM_EXECUTE:
            SendMessage(pad, WM_COMMAND, command, 0);
            break;
        case IDM_PRINT:
            PrintPad(pad);
            break;
        case IDM_PRINTSETUP:
            PrinterSetup();
            break;
        case IDM_EXIT:
            SendMessage(app.hwndFrame, WM_CLOSE, 0, 0);
            break;
        case IDM_UNDO:
            SendMessage(edit, EM_UNDO, 0, 0);
            break;
        case IDM_CUT:
            SendMessage(edit, WM_CUT, 0, 0);
            break;
        case IDM_COPY:
            SendMessage(edit, WM_COPY, 0, 0);
            break;
        case IDM_PASTE:
            SendMessage(edit, WM_PASTE, 0, 0);
            break;
        case IDM_DELETE:
            SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
            break;
        case IDM_SELECTALL:
            SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xE000));
            break;
        case IDM_WORDWRAP:
        case IDM_TIMEDATE:
        case IDM_FIND:
        case IDM_FINDNEXT:
        case IDM_FINDPREV:
            // Unlike Save and Execute, these pass lParam on to the pad.
            SendMessage(pad, WM_COMMAND, command, lParam);
            break;
        case IDM_ACKNOWLEDGE:
            // The flag toggles between 0 and MF_CHECKED, so InitFrameMenu can OR it straight into
            // the CheckMenuItem flags.
            app.fAcknowledge = app.fAcknowledge ? 0 : MF_CHECKED;
            break;
        case IDM_OUTPUTTOFILE:
            output_to_file();
            break;
        case IDM_WARNONCLOSE:
            app.fWarnOnClose = app.fWarnOnClose ? 0 : MF_CHECKED;
            break;
        case IDM_START:
            StartDba();
            break;
        case IDM_USER:
            run_dialog("DialogUserIdentifyDlg",
                       reinterpret_cast<FARPROC>(&DIALOGUSERIDENTIFYDLGPROC), 0);
            break;
        case IDM_TILE:
            SendMessage(app.hwndClient, WM_MDITILE, 0, 0);
            break;
        case IDM_CASCADE:
            SendMessage(app.hwndClient, WM_MDICASCADE, 0, 0);
            break;
        case IDM_ARRANGE:
            SendMessage(app.hwndClient, WM_MDIICONARRANGE, 0, 0);
            break;
        case IDM_CLOSEALL:
            close_all();
            break;
        case IDM_HELPINDEX:
            help(KY_HELP_FILE, HELP_INDEX, nullptr);
            break;
        case IDM_HELPCOMMANDS:
            help(KY_HELP_FILE, HELP_KEY, "commands");
            break;
        case IDM_HELPKEYBOARD:
            help(KY_HELP_FILE, HELP_KEY, "keyboard");
            break;
        case IDM_HELPPROCEDURES:
            help(KY_HELP_FILE, HELP_KEY, "procedures");
            break;
        case IDM_HELPUSING:
            help(KY_HELP_ON_HELP_FILE, HELP_INDEX, nullptr);
            break;
        case IDM_ABOUT:
            run_dialog("DialogAboutDlg", reinterpret_cast<FARPROC>(&DIALOGABOUTDLGPROC), 0);
            break;
        // Any other number, such as a pad of the Window menu from IDM_FIRSTCHILD on, goes to
        // DefFrameProc, which handles the Window menu's pad choices.
        default:
            return DefFrameProc(app.hwndFrame, app.hwndClient, WM_COMMAND, command, 0);
    }
    return 0;
}
