#include "platform/user/dialogs/dialog_state.h"

#include <map>

#include "win/gdi.h"

namespace user {

namespace {

std::map<HWND, DialogState>& states() {
    static std::map<HWND, DialogState> all;
    return all;
}

}  // namespace

DialogState* dialog_state(HWND hwnd) {
    auto it = states().find(hwnd);
    return it == states().end() ? nullptr : &it->second;
}

DialogState& adopt_dialog_state(HWND hwnd, const DialogState& initial) {
    states()[hwnd] = initial;
    return states()[hwnd];
}

void drop_dialog_state(HWND hwnd) {
    auto it = states().find(hwnd);
    if (it == states().end()) return;
    if (it->second.owns_font && it->second.font) DeleteObject(it->second.font);
    states().erase(it);
}

DialogState*& pending_dialog_state() {
    static DialogState* pending = nullptr;
    return pending;
}

}  // namespace user
