// IsDialogMessage: the dialog keyboard interface for the messages of a dialog
// and its controls. Tab and Shift+Tab move over tab stops, the arrows within
// a group (a radio button reached is clicked), Enter and Escape press the
// default and cancel buttons, letters and Alt+letters are mnemonics. A control
// keeps the keys its WM_GETDLGCODE asks for. Every other message of the
// dialog is translated and dispatched here.
#include "platform/user/dialogs/dialog_navigation.h"

namespace user {

namespace {

// Tabbing into a radio group lands on its checked button.
HWND checked_in_group(HWND dlg, HWND target) {
    if (!(SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) return target;
    if (SendMessage(target, BM_GETCHECK, 0, 0)) return target;
    for (HWND h = GetNextDlgGroupItem(dlg, target, FALSE); h && h != target;
         h = GetNextDlgGroupItem(dlg, h, FALSE)) {
        if ((SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
            SendMessage(h, BM_GETCHECK, 0, 0))
            return h;
    }
    return target;
}

bool handle_key(HWND dlg, MSG* m, LRESULT code) {
    HWND focus = GetFocus();
    if (focus && focus != dlg && !IsChild(dlg, focus)) focus = 0;
    switch (m->wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            bool back = GetKeyState(VK_SHIFT) < 0;
            HWND from = focus == dlg ? 0 : focus;
            HWND next = GetNextDlgTabItem(dlg, from, back);
            if (next) set_dialog_focus(dlg, checked_in_group(dlg, next));
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) return false;
            if (!focus || focus == dlg) return true;
            bool back = m->wParam == VK_LEFT || m->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dlg, focus, back);
            if (next && next != focus) {
                set_dialog_focus(dlg, next);
                if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) click_button(next);
            }
            return true;
        }
        case VK_RETURN:
            press_default_button(dlg);
            return true;
        case VK_ESCAPE:
            press_cancel_button(dlg);
            return true;
        default:
            return false;
    }
}

}  // namespace

}  // namespace user

using namespace user;

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg) {
    if (!lpMsg || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    HWND focus = GetFocus();
    bool focus_inside = focus && (focus == hDlg || IsChild(hDlg, focus));
    LRESULT code = 0;
    if (focus_inside && focus != hDlg)
        code = SendMessage(focus, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(lpMsg));
    switch (lpMsg->message) {
        case WM_KEYDOWN:
            if (!(code & DLGC_WANTALLKEYS) && handle_key(hDlg, lpMsg, code)) {
                sync_default_look(hDlg);
                return TRUE;
            }
            break;
        case WM_CHAR:
            if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
            if (lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 27) return TRUE;
            if (dialog_mnemonic(hDlg, static_cast<char>(lpMsg->wParam))) return TRUE;
            break;
        case WM_SYSCHAR:
            if (dialog_mnemonic(hDlg, static_cast<char>(lpMsg->wParam))) return TRUE;
            break;
        default:
            break;
    }
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    if (IsWindow(hDlg)) sync_default_look(hDlg);
    return TRUE;
}
