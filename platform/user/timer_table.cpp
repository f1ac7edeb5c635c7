/*
 * Keeps the program's timers as a flat list with absolute due times. set, kill and kill_all edit
 * the list, and until_next tells the message loop how long it may sleep. Due times are compared by
 * signed difference, so the wrapping of the millisecond clock does not upset the order.
 */
#include "platform/user/timer_table.h"

#include <algorithm>

#include "platform/user/clock.h"

namespace user {

TimerTable& TimerTable::instance() {
    static TimerTable table;
    return table;
}

UINT TimerTable::set(HWND hwnd, UINT id, UINT period_ms, TIMERPROC proc) {
    DWORD now = now_ms();
    // A window timer with the same window and id is restarted in place, not duplicated, and comes
    // due one period from now.
    if (hwnd != 0) {
        for (Timer& t : timers_) {
            if (t.hwnd == hwnd && t.id == id) {
                t.period = period_ms;
                t.proc = proc;
                t.due = now + period_ms;
                return id == 0 ? 1 : id;
            }
        }
    } else {
        // A window-less timer takes its id from a counter that skips 0 when it wraps.
        id = next_id_++;
        if (next_id_ == 0) next_id_ = 1;
    }
    timers_.push_back({hwnd, id, period_ms, proc, now + period_ms});
    return id == 0 ? 1 : id;
}

bool TimerTable::kill(HWND hwnd, UINT id) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void TimerTable::kill_all(HWND hwnd) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd; }),
                  timers_.end());
}

long TimerTable::until_next(DWORD now) const {
    long best = -1;
    for (const Timer& t : timers_) {
        // The signed difference survives clock wrap: due 5 at now 0xFFFFFFFE gives 7.
        long left = static_cast<LONG>(t.due - now);
        // An overdue timer counts as 0, so the loop does not sleep.
        if (left < 0) left = 0;
        if (best < 0 || left < best) best = left;
    }
    return best;
}

}  // namespace user
