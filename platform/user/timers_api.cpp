// SetTimer and KillTimer over the program's timer table.
#include "platform/user/timer_table.h"
#include "platform/user/window_table.h"

using namespace user;

UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc) {
    // A nonzero handle must name a window of this program. A window-less timer gets a fresh id
    // from the table.
    if (hwnd != 0 && find_window(hwnd) == nullptr) return 0;
    return TimerTable::instance().set(hwnd, idTimer, uTimeout, tmprc);
}

BOOL KillTimer(HWND hwnd, UINT idEvent) {
    return TimerTable::instance().kill(hwnd, idEvent) ? TRUE : FALSE;
}
