// The platform's dialog and control classes ("#32770", "button", "static",
// "listbox", "scrollbar") and what their procedures share.
#pragma once

#include "platform/gdi/chrome.h"
#include "win/user.h"

namespace user {

// Registers the dialog class and the controls built here; once is enough,
// later calls do nothing.
void register_dialog_and_control_classes();

// Each registers one class (see the control's own file).
void register_button_class();
void register_static_class();
void register_listbox_class();
void register_scrollbar_class();
void register_dialog_class();

// The font a control was given with WM_SETFONT (`given`), or the system font
// when none.
HFONT control_font(HFONT given);
// Asks the parent for the colours and brush of a control of `kind`
// (CTLCOLOR_*) through WM_CTLCOLOR; answers the brush to fill with.
HBRUSH control_colors(HWND hwnd, HDC hdc, WORD kind);
// Sends WM_COMMAND with the control's id and `code` to its parent.
void notify_parent(HWND hwnd, WORD code);
// Fills a rectangle with a solid colour (the GDI's chrome helper).
using gdi::fill_solid;

}  // namespace user
