// What the dialog manager keeps for each dialog window: its procedure, font
// and base units, its controls in tab order, the default button, where the
// focus was, and how a modal dialog ended. It is the dialog window's instance
// (instance_table.h); a font made for the dialog goes with it.
#pragma once

#include <memory>
#include <vector>

#include "platform/user/instance_table.h"
#include "win/user.h"

namespace user {

struct DialogState : WindowInstance {
    DialogState() = default;
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;
    ~DialogState() override;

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

// The state of a dialog window, or nullptr for another window (or one that
// has gone).
DialogState* dialog_state(HWND hwnd);

// The state that the next dialog window made takes on WM_NCCREATE.
std::shared_ptr<DialogState>& pending_dialog_state();

}  // namespace user
