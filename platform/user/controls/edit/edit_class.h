// The "edit" system class: its window procedure and its registration.
#pragma once

#include "win/user.h"

namespace user::edit {

// The window procedure of every "edit" window.
LRESULT edit_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Registers the "edit" class as a system class.
void register_edit_class();

}  // namespace user::edit
