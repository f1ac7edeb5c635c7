// Running dialogs: modal (own message loop, owner disabled) and modeless.
#pragma once

#include "platform/user/dialogs/dialog_builder.h"

namespace user {

// Makes the dialog of `dialog` and runs it modally for `owner`: the owner's
// top-level window is disabled, the dialog shown (with or without
// WS_VISIBLE) and every message of the program dispatched, the dialog's
// through IsDialogMessage, until EndDialog. Answers EndDialog's value, or -1
// when the dialog could not be made.
int run_modal_dialog(const DialogSpec& dialog, HINSTANCE instance, HWND owner, DLGPROC proc,
                     LPARAM param);

}  // namespace user
