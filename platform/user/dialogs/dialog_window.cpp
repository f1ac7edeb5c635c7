// The dialog class and DefDlgProc: the dialog procedure is asked first; what
// it leaves (answers FALSE) gets the dialog manager's default processing.
#include <utility>

#include "platform/user/controls/control_classes.h"
#include "platform/user/dialogs/dialog_navigation.h"
#include "platform/user/dialogs/dialog_state.h"
#include "platform/user/system_classes.h"
#include "win/gdi.h"

namespace user {

namespace {

// Remembers the control that has the focus, to give it back on activation.
void save_focus(HWND dlg) {
    DialogState* st = dialog_state(dlg);
    HWND f = GetFocus();
    if (st && f && IsChild(dlg, f)) st->saved_focus = f;
}

// What DefDlgProc does with a message the dialog procedure left.
LRESULT default_processing(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    DialogState* st = dialog_state(hwnd);
    switch (msg) {
        case WM_CLOSE: {
            HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return 0;
            }
            PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE)
                save_focus(hwnd);
            else if (HIWORD(static_cast<DWORD>(lp)) == 0)
                restore_dialog_focus(hwnd);
            return 0;
        case WM_SETFOCUS:
            restore_dialog_focus(hwnd);
            return 0;
        case WM_SHOWWINDOW:
            if (!wp) save_focus(hwnd);
            return DefWindowProc(hwnd, msg, wp, lp);
        case WM_ERASEBKGND: {
            HDC hdc = static_cast<HDC>(wp);
            HBRUSH b = static_cast<HBRUSH>(
                SendMessage(hwnd, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, CTLCOLOR_DLG)));
            if (!b) return DefWindowProc(hwnd, msg, wp, lp);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, b);
            return 1;
        }
        case DM_GETDEFID:
            if (st && st->default_id)
                return static_cast<LRESULT>(MAKELPARAM(st->default_id, DC_HASDEFID));
            return 0;
        case DM_SETDEFID:
            set_default_id(hwnd, wp);
            return TRUE;
        case WM_NEXTDLGCTL: {
            HWND target = LOWORD(static_cast<DWORD>(lp))
                              ? static_cast<HWND>(wp)
                              : GetNextDlgTabItem(hwnd, GetFocus(), wp != 0);
            set_dialog_focus(hwnd, target);
            return 0;
        }
        case WM_GETFONT:
            return st ? st->font : 0;
        case WM_SETFONT:
            if (st && st->font != wp) {
                if (st->owns_font && st->font) DeleteObject(st->font);
                st->font = wp;
                st->owns_font = false;
            }
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wp, lp);
    }
}

// The dialog class's procedure.
LRESULT CALLBACK dialog_class_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefDlgProc(hwnd, msg, wp, lp);
}

}  // namespace

void register_dialog_class() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = dialog_class_proc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "#32770";
    register_system_class(wc);
}

}  // namespace user

using namespace user;

LRESULT DefDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_NCCREATE && !dialog_state(hDlg) && pending_dialog_state())
        attach_instance(hDlg, std::exchange(pending_dialog_state(), nullptr));
    DialogState* st = dialog_state(hDlg);
    if (st && st->proc) {
        BOOL handled = st->proc(hDlg, uMsg, wParam, lParam);
        // The procedure's answer stands for what it handled (a brush for
        // WM_CTLCOLOR, the focus choice for WM_INITDIALOG...); WM_NCDESTROY
        // always reaches DefWindowProc.
        if (handled && uMsg != WM_NCDESTROY) return handled;
    }
    return default_processing(hDlg, uMsg, wParam, lParam);
}
