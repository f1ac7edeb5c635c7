/*
 * Routes every edit window's messages to its EditControl. On WM_NCCREATE it builds the control
 * from the creation data and attaches it to the window, and returning FALSE on either failure
 * stops the window being created. Each later message goes to the control's handle, or to the
 * default procedure if none is attached.
 */
#include "platform/user/controls/edit/edit_class.h"

#include <memory>

#include "platform/user/controls/edit/edit_control.h"
#include "platform/user/instance_table.h"
#include "platform/user/system_classes.h"

namespace user::edit {

LRESULT edit_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        const auto* given = reinterpret_cast<const CREATESTRUCT*>(lp);
        if (!given) return FALSE;
        std::shared_ptr<EditControl> made = EditControl::create(hwnd, *given);
        if (!made || !attach_instance(hwnd, made)) return FALSE;
        // The text lives in the control's buffer only (a password, say, is
        // kept nowhere else).
        CREATESTRUCT cs = *given;
        // Blanking the name before the default procedure runs keeps the window's own title empty.
        cs.lpszName = "";
        return DefWindowProc(hwnd, msg, wp, reinterpret_cast<LPARAM>(&cs));
    }
    EditControl* control = instance_of<EditControl>(hwnd);
    if (!control) return DefWindowProc(hwnd, msg, wp, lp);
    return control->handle(msg, wp, lp);
}

void register_edit_class() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = edit_window_proc;
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "edit";
    register_system_class(wc);
}

}  // namespace user::edit
