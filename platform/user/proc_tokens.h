// Window procedures as 32-bit values. GetWindowLong(GWL_WNDPROC) must answer a
// LONG, but a procedure's address is wider here; each procedure asked for gets
// a token (0x7F000000 + n) that SetWindowLong and CallWindowProc turn back.
#pragma once

#include "win/user.h"

namespace user {

// Answers the token for `proc` (the same token each time), 0 for null.
LONG proc_token(WNDPROC proc);
// Answers the procedure behind a token, or nullptr when it is none.
WNDPROC proc_from_token(LONG token);
// Answers `proc` itself, or the procedure its value stands for when it is a token.
WNDPROC resolve_proc(WNDPROC proc);

}  // namespace user
