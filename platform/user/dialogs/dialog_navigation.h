// Moving through a dialog's controls: their order, tab stops, groups, the
// focus with the default push button's look following it, mnemonics, and the
// Enter and Escape keys.
#pragma once

#include <vector>

#include "win/user.h"

namespace user {

// The controls of `dlg` in tab order (template order for a dialog, creation
// order for another window).
std::vector<HWND> dialog_items(HWND dlg);
// Gives `target` the focus as the dialog manager does: a push button getting
// the focus takes the default look, another control gives it back to the
// default button; an edit control's text is selected.
void set_dialog_focus(HWND dlg, HWND target);
// Fits the default look to where the focus is now (after a click moved it).
void sync_default_look(HWND dlg);
// Makes `id` the default button (DM_SETDEFID).
void set_default_id(HWND dlg, WORD id);
// Gives the focus back to the control that had it (or the first tab stop).
void restore_dialog_focus(HWND dlg);
// The control whose '&' mnemonic is `ch` acts: a static or group box passes
// the focus to the next control, a button is focused and clicked, another
// control is focused. Answers false when no control has that mnemonic.
bool dialog_mnemonic(HWND dlg, char ch);
// Enter: the focused push button, else the default button (DM_GETDEFID), else IDOK.
void press_default_button(HWND dlg);
// Escape: IDCANCEL (a beep when its button is disabled).
void press_cancel_button(HWND dlg);
// Clicks a button as the mouse does.
void click_button(HWND button);

}  // namespace user
