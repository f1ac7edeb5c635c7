/*
 * Frees a font made for the dialog together with its state, and keeps the single pending state
 * shared by every dialog creation.
 */
#include "platform/user/dialogs/dialog_state.h"

#include "win/gdi.h"

namespace user {

DialogState::~DialogState() {
    if (owns_font && font) DeleteObject(font);
}

DialogState* dialog_state(HWND hwnd) {
    return instance_of<DialogState>(hwnd);
}

std::shared_ptr<DialogState>& pending_dialog_state() {
    static std::shared_ptr<DialogState> pending;
    return pending;
}

}  // namespace user
