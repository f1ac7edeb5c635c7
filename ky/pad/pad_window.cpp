/*
 * Each pad is an MDI child paired with one edit control, whose handle is kept in the pad's
 * PAD_EDIT window word. The pad mirrors itself and its edit control into the app state when it is
 * created and when it is activated. Frame commands pass through PadCommand to saving, searching,
 * word wrap, the stamp and query execution. The edit control's EN_CHANGE sets PAD_CHANGED, which
 * QueryClosePad reads when the pad closes or the session ends. ToggleWordWrap replaces the edit
 * control but carries its text buffer handle across.
 */
#include "pad/pad_window.h"

#include "exchange/query_submission.h"
#include "pad/find_dialog.h"
#include "pad/pad_files.h"
#include "pad/search.h"
#include "pad/time_date.h"
#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

constexpr DWORD kPlainStyle = WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_VSCROLL | WS_HSCROLL |
                              ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
// Without WS_HSCROLL and ES_AUTOHSCROLL the edit control breaks lines at its width; kPlainStyle
// keeps long lines and scrolls sideways.
constexpr DWORD kWrapStyle =
    WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;

HWND make_edit(HWND pad, DWORD style) {
    // The control starts at zero size and is fitted to the client area on WM_SIZE. Its id
    // PAD_EDIT_ID is the wParam its notifications reach PadCommand with.
    return CreateWindow("edit", nullptr, style, 0, 0, 0, 0, pad, static_cast<HMENU>(PAD_EDIT_ID),
                        App().hInst, nullptr);
}

// Runs the Save File dialog for `pad`; answers its result (0 saved, 1
// cancelled, -1 when it could not be made).
int run_save_as(HWND pad) {
    AppState& app = App();
    // The thunk is freed as soon as the modal dialog returns. The pad travels as lParam to
    // WM_INITDIALOG.
    const FARPROC proc =
        MakeProcInstance(reinterpret_cast<FARPROC>(&DIALOGSAVEASDLGPROC), app.hInst);
    const int result = DialogBoxParam(app.hInst, "DialogSaveAsDlg", app.hwndFrame,
                                      reinterpret_cast<DLGPROC>(proc), static_cast<LPARAM>(pad));
    FreeProcInstance(proc);
    return result;
}

// Makes `pad` the active pad, opened from its icon, so that the user sees
// which pad a question is about.
void bring_forward(HWND pad) {
    const HWND client = GetParent(pad);
    // WM_MDIGETACTIVE answers the active child in its low word; a pad that is already active is
    // not activated again.
    if (LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) != pad)
        SendMessage(client, WM_MDIACTIVATE, pad, 0);
    if (IsIconic(pad)) SendMessage(client, WM_MDIRESTORE, pad, 0);
    UpdateWindow(pad);
}

}  // namespace

LRESULT PADWNDPROC(HWND pad, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    switch (message) {
        case WM_CREATE: {
            // The pad is recorded as active at once, so calls made while it is still being created
            // find it.
            app.hwndActivePad = pad;
            const HWND edit = make_edit(pad, kPlainStyle);
            app.hwndActiveEdit = edit;
            SendMessage(edit, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT), TRUE);
            // Every other handler finds the edit control through this word.
            SetWindowWord(pad, PAD_EDIT, edit);
            SetFocus(edit);
            return 0;
        }
        case WM_SIZE: {
            RECT r;
            GetClientRect(pad, &r);
            // The edit control fills the client area. WM_SIZE still goes on to DefMDIChildProc,
            // which needs it for the child's own MDI handling.
            MoveWindow(GetWindowWord(pad, PAD_EDIT), 0, 0, r.right, r.bottom, TRUE);
            return DefMDIChildProc(pad, message, wParam, lParam);
        }
        case WM_SETFOCUS:
            SetFocus(GetWindowWord(pad, PAD_EDIT));
            return 0;
        case WM_CLOSE:
            // Only an answer of 0 lets the default handling close the pad; any other answer keeps
            // it open.
            if (QueryClosePad(pad) == 0) return DefMDIChildProc(pad, message, wParam, lParam);
            return 0;
        case WM_QUERYENDSESSION:
            return static_cast<LRESULT>(static_cast<short>(QueryClosePad(pad)));
        case WM_COMMAND:
            return PadCommand(pad, message, wParam, lParam);
        case WM_MDIACTIVATE:
            // A non-zero wParam means this pad is being activated. On deactivation both handles
            // are cleared, so SearchPad and the other app-state users see no active pad.
            if (wParam != 0) {
                app.hwndActivePad = pad;
                app.hwndActiveEdit = GetWindowWord(pad, PAD_EDIT);
            } else {
                app.hwndActivePad = 0;
                app.hwndActiveEdit = 0;
            }
            return 0;
        default:
            return DefMDIChildProc(pad, message, wParam, lParam);
    }
}
EXPORT_PROC(KY, PADWNDPROC);

LRESULT PadCommand(HWND pad, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    switch (wParam) {
        case IDM_SAVE:
            // Pending painting is done before a dialog or a save blocks the message loop.
            UpdateWindow(pad);
            // An untitled pad has no file name, so Save falls back to Save As.
            if (GetWindowWord(app.hwndActivePad, PAD_UNTITLED) != 0)
                run_save_as(app.hwndActivePad);
            else
                SavePad(pad);
            return 0;
        case IDM_SAVEAS:
            run_save_as(app.hwndActivePad);
            return 0;
        case IDM_WORDWRAP:
            ToggleWordWrap(pad);
            return 0;
        case IDM_TIMEDATE:
            InsertDateTimeStamp(pad);
            return 0;
        case IDM_FIND:
            RunFindDialog();
            return 0;
        case IDM_FINDNEXT:
            UpdateWindow(pad);
            SearchPad(pad, FALSE);
            return 0;
        case IDM_FINDPREV:
            SearchPad(pad, TRUE);
            return 0;
        case IDM_EXECUTE: {
            // The wait cursor shows while the query runs and is then put back.
            const HCURSOR previous = SetCursor(app.hWaitCursor);
            ExecuteQuery(pad);
            SetCursor(previous);
            return 0;
        }
        // Edit notifications arrive with the control id in wParam and the code in HIWORD(lParam).
        case PAD_EDIT_ID:
            if (HIWORD(static_cast<DWORD>(lParam)) == EN_CHANGE) {
                SetWindowWord(pad, PAD_CHANGED, 1);
                return 0;
            }
            return DefMDIChildProc(pad, message, wParam, lParam);
        default:
            return 0;
    }
}

void ToggleWordWrap(HWND pad) {
    AppState& app = App();
    // `wrap` is the new state: true when wrap is off now.
    const bool wrap = GetWindowWord(pad, PAD_WRAP) == 0;
    SetWindowWord(pad, PAD_WRAP, wrap ? 1 : 0);
    const HWND edit = make_edit(pad, wrap ? kWrapStyle : kPlainStyle);
    const HWND old = GetWindowWord(pad, PAD_EDIT);
    // The text handle is taken out of the old control and replaced with an empty moveable block,
    // so destroying the old control does not free the text.
    const HLOCAL text = static_cast<HLOCAL>(SendMessage(old, EM_GETHANDLE, 0, 0));
    SendMessage(old, EM_SETHANDLE, LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 0), 0);
    app.hwndActiveEdit = edit;
    SetWindowWord(pad, PAD_EDIT, edit);
    DestroyWindow(old);
    // The new control was made at zero size; WM_SIZE fits it to the pad.
    SendMessage(pad, WM_SIZE, 0, 0);
    // The new control's own empty buffer is freed before the text handle replaces it, so that
    // block does not leak.
    LocalFree(static_cast<HLOCAL>(SendMessage(edit, EM_GETHANDLE, 0, 0)));
    SendMessage(edit, EM_SETHANDLE, text, 0);
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
}

WORD QueryClosePad(HWND pad) {
    AppState& app = App();
    // The title goes into szPathBuf for the message text and as the file name WritePadFile writes
    // to.
    GetWindowText(pad, app.szPathBuf, KY_PATH_SIZE - 1);
    // With warnings off or no change, nothing is asked and the pad may close.
    if (app.fWarnOnClose == 0 || GetWindowWord(pad, PAD_CHANGED) == 0) return 0;
    bring_forward(pad);
    char format[128];
    char text[KY_PATH_SIZE + 128];
    LoadString(app.hInst, IDS_SAVECHANGES, format, sizeof format);
    wsprintf(text, format, static_cast<LPSTR>(app.szPathBuf));
    switch (MessageBox(pad, text, app.szCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL:
            return 1;
        case IDNO:
            return 0;
        case IDYES:
            break;
        default:
            return 1;  // the box could not be shown: the pad stays
    }
    // Untitled pads go through the Save File dialog. Its 0 (saved) lets the pad close; 1
    // (cancelled) or -1 (the dialog could not be made) is non-zero and keeps the pad open.
    if (GetWindowWord(pad, PAD_UNTITLED) != 0) return static_cast<WORD>(run_save_as(pad));
    WORD answer;
    do {
        // noReplacePrompt is 1 because the pad is overwriting its own file. The write is repeated
        // for as long as the user answers OK on an error message.
        answer = WritePadFile(pad, pad, 1, 0);
    } while (answer == WPF_RETRY);
    // Only Cancel keeps the pad; every other answer lets it close.
    return answer == WPF_CANCELLED ? 1 : 0;
}
