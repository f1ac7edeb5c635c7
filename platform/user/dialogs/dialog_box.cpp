// DialogBox, CreateDialog and EndDialog.
#include "platform/user/dialogs/dialog_box.h"

#include "platform/kernel/module/template_loaders.h"
#include "platform/user/dialogs/dialog_state.h"

namespace user {

namespace {

// For a modal dialog this only fills `out` and answers 1 to mean success. For a modeless one it
// builds the dialog and answers its handle, or 0 when that fails.
HWND from_template(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param,
                   bool modal, DialogSpec* out) {
    std::optional<kernel::DialogTemplate> t = kernel::load_dialog(instance, name);
    if (!t) return 0;
    *out = spec_from_template(*t, instance);
    if (modal) return 1;
    return build_dialog(*out, instance, owner, proc, param, false);
}

}  // namespace

int run_modal_dialog(const DialogSpec& dialog, HINSTANCE instance, HWND owner, DLGPROC proc,
                     LPARAM param) {
    // The owner's top-level window is taken before the dialog exists, because that window is the
    // one to disable.
    HWND top_owner = owner_window(owner);
    HWND dlg = build_dialog(dialog, instance, owner, proc, param, true);
    if (!dlg) return -1;
    // The state outlives the dialog until the loop has read how it ended.
    InstanceHold hold(dlg);
    DialogState* st = dialog_state(dlg);
    if (!st) return -1;
    st->owner = top_owner;
    // The ended flag can already be set here only by EndDialog called while the dialog was being
    // built; such a dialog is neither shown nor allowed to disable its owner.
    if (!st->ended && top_owner && IsWindowEnabled(top_owner)) {
        EnableWindow(top_owner, FALSE);
        st->disabled_owner = true;
    }
    if (!st->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        UpdateWindow(dlg);
    }
    int result = 0;
    for (;;) {
        // A dialog destroyed without EndDialog ends the loop with whatever result its state holds.
        if (st->gone()) break;
        if (st->ended) {
            result = st->result;
            break;
        }
        MSG m;
        // WM_QUIT is posted again so that the enclosing message loop also stops.
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    result = st->result;
    // EndDialog clears the flag after enabling the owner itself, so the owner is never enabled
    // twice.
    if (st->disabled_owner && IsWindow(top_owner)) EnableWindow(top_owner, TRUE);
    st->disabled_owner = false;
    if (!st->gone()) DestroyWindow(dlg);
    return result;
}

}  // namespace user

using namespace user;

int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc) {
    return DialogBoxParam(hInstance, lpTemplateName, hWndParent, lpDialogFunc, 0);
}

int DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                   DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    DialogSpec dialog;
    // An unloadable template answers -1, the same as a dialog that cannot be built.
    if (!from_template(hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam, true,
                       &dialog))
        return -1;
    return run_modal_dialog(dialog, hInstance, hWndParent, lpDialogFunc, dwInitParam);
}

HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                  DLGPROC lpDialogFunc) {
    return CreateDialogParam(hInstance, lpTemplateName, hWndParent, lpDialogFunc, 0);
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    DialogSpec dialog;
    return from_template(hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam, false,
                         &dialog);
}

void EndDialog(HWND hDlg, int nResult) {
    DialogState* st = dialog_state(hDlg);
    if (!st) return;
    st->ended = true;
    st->result = nResult;
    // A modeless dialog is only hidden, and the window stays alive.
    if (!st->modal) {
        ShowWindow(hDlg, SW_HIDE);
        return;
    }
    // The owner comes back before the dialog goes, so that it is activated again.
    if (st->disabled_owner && IsWindow(st->owner)) EnableWindow(st->owner, TRUE);
    // Clearing the flag keeps run_modal_dialog from enabling the owner again.
    st->disabled_owner = false;
    ShowWindow(hDlg, SW_HIDE);
    // Wakes the dialog's loop, which may be waiting for a message.
    PostMessage(hDlg, WM_NULL, 0, 0);
}
