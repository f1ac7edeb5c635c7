// What the dialog manager keeps for each dialog window: its procedure, font
// and base units, its controls in tab order, the default button, where the
// focus was, and how a modal dialog ended.
#pragma once

#include <vector>

#include "win/user.h"

namespace user {

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = 0;           // the template's font (0: the system font)
    bool owns_font = false;   // made for this dialog, deleted with it
    int base_x = 8;           // pixels per 4 horizontal dialog units
    int base_y = 16;          // pixels per 8 vertical dialog units
    WORD default_id = IDOK;   // DM_GETDEFID
    HWND saved_focus = 0;     // the control to give the focus back to
    std::vector<HWND> order;  // the controls in template (tab) order
    HWND last_focus = 0;      // the focus the default button's look was last fitted to
    bool modal = false;
    HWND owner = 0;               // a modal dialog's owner
    bool disabled_owner = false;  // the owner was disabled for the dialog
    bool ended = false;
    int result = 0;
};

// The state of a dialog window, or nullptr for another window.
DialogState* dialog_state(HWND hwnd);
// Makes the state of a new dialog window (taking `initial`).
DialogState& adopt_dialog_state(HWND hwnd, const DialogState& initial);
// Forgets a dialog window's state (its font is deleted when it was made for it).
void drop_dialog_state(HWND hwnd);

// The state that the next dialog window made takes on WM_NCCREATE.
DialogState*& pending_dialog_state();

}  // namespace user
