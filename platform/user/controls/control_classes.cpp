/*
 * Holds what the control procedures share: a one-time registration of the dialog and control
 * classes, the fallback to the system font, the WM_CTLCOLOR request for a background brush, and
 * the WM_COMMAND notice to the parent.
 */
#include "platform/user/controls/control_classes.h"

#include "win/gdi.h"

namespace user {

void register_dialog_and_control_classes() {
    // The static flag makes every call after the first return at once.
    static bool done = false;
    if (done) return;
    done = true;
    register_dialog_class();
    register_button_class();
    register_static_class();
    register_listbox_class();
    register_scrollbar_class();
}

HFONT control_font(HFONT given) {
    return given ? given : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HBRUSH control_colors(HWND hwnd, HDC hdc, WORD kind) {
    HWND parent = GetParent(hwnd);
    LPARAM lp = MAKELPARAM(hwnd, kind);
    HBRUSH b = 0;
    if (parent) b = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, hdc, lp));
    // With no parent, or a parent that answers 0, the default procedure supplies the brush.
    if (b == 0) b = static_cast<HBRUSH>(DefWindowProc(hwnd, WM_CTLCOLOR, hdc, lp));
    return b;
}

void notify_parent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)),
                    MAKELPARAM(hwnd, code));
}

}  // namespace user
