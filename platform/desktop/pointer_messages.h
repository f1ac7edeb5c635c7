// Messages of the system whose parameters carry pointers into the sender's
// memory. They never cross to another program: the desktop carries only
// plain values.
#pragma once

#include <cstdint>

#pragma GCC visibility push(default)

namespace desktop {

// True for a system message (below WM_USER) whose wParam or lParam is a
// pointer (WM_CREATE, WM_SETTEXT, WM_GETTEXT, WM_DRAWITEM, WM_MDICREATE...).
bool carries_pointer(std::uint16_t msg);

}  // namespace desktop

#pragma GCC visibility pop
