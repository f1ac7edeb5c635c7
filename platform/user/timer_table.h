// The program's timers. A timer does not queue messages: when the queue has
// nothing else, GetMessage asks this table for a timer that is due and makes
// one WM_TIMER for it, so a timer never has more than one WM_TIMER pending.
#pragma once

#include <optional>
#include <vector>

#include "win/user.h"

namespace user {

class TimerTable {
public:
    static TimerTable& instance();

    // Starts or restarts a timer. With a window, `id` names it; without one a
    // fresh id is chosen. Answers the id, or 0 on failure.
    UINT set(HWND hwnd, UINT id, UINT period_ms, TIMERPROC proc);
    // Stops a timer; answers false when there is none.
    bool kill(HWND hwnd, UINT id);
    // Stops every timer of a window (it is being destroyed).
    void kill_all(HWND hwnd);
    // Answers the WM_TIMER of a timer that is due at `now` for windows that
    // `accept` allows; with `remove` the timer's next tick is scheduled.
    template <class Accept>
    std::optional<MSG> due(DWORD now, bool remove, Accept accept);
    // Milliseconds until the next timer is due (0 when one is due now), or -1
    // when there is no timer.
    long until_next(DWORD now) const;
    bool empty() const { return timers_.empty(); }

private:
    struct Timer {
        HWND hwnd;
        UINT id;
        UINT period;
        TIMERPROC proc;
        DWORD due;
    };
    std::vector<Timer> timers_;
    UINT next_id_ = 1;
};

template <class Accept>
std::optional<MSG> TimerTable::due(DWORD now, bool remove, Accept accept) {
    for (Timer& t : timers_) {
        if (static_cast<LONG>(now - t.due) < 0 || !accept(t.hwnd)) continue;
        MSG m{};
        m.hwnd = t.hwnd;
        m.message = WM_TIMER;
        m.wParam = static_cast<WPARAM>(t.id);
        m.lParam = reinterpret_cast<LPARAM>(t.proc);
        m.time = now;
        if (remove) t.due = now + t.period;
        return m;
    }
    return std::nullopt;
}

}  // namespace user
