/*
 * Records every message that reaches a window of a recording class into one shared log, lets a
 * test's hook answer a message first, and returns the procedure's state to empty between tests.
 * record_proc appends to the log, then calls the hook, then falls back to DefWindowProc; reset
 * clears the hook, destroys top-level windows, drains the queue and clears the log, in that order.
 */
#include "recorder.h"

#include <set>
#include <string>

namespace test {

// Made on first use and kept for the whole run, so each test must clear it, which reset does last.
std::vector<Received>& log() {
    static std::vector<Received> l;
    return l;
}

Hook& hook() {
    static Hook h;
    return h;
}

// Keeps the log's order and, for each entry, emits one (window, message) pair per matching number
// in wanted; the same number listed twice would duplicate pairs.
std::vector<std::pair<HWND, UINT>> only(const std::vector<UINT>& wanted) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Received& r : log())
        for (UINT w : wanted)
            if (r.msg == w) out.emplace_back(r.hwnd, r.msg);
    return out;
}

namespace {

// The message is logged before the hook runs, so even messages the hook handles appear in the log.
LRESULT record_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    log().push_back({hwnd, msg, wp, lp});
    if (hook()) {
        bool handled = false;
        LRESULT r = hook()(hwnd, msg, wp, lp, handled);
        // Only when the hook sets handled does its result replace DefWindowProc's; otherwise its
        // return value is ignored.
        if (handled) return r;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

const char* recording_class(const char* name, UINT style, int extra, HBRUSH background) {
    static std::set<std::string> done;
    // Registers each name only once per process; a later call with the same name returns it
    // without registering again, so a different style, extra size or background passed then has no
    // effect.
    if (done.insert(name).second) {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = record_proc;
        wc.cbWndExtra = extra;
        wc.hInstance = 1;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }
    return name;
}

BOOL destroy_one(HWND h, LPARAM) {
    DestroyWindow(h);
    return TRUE;
}

void reset() {
    hook() = nullptr;
    // Destroying the windows first lets their queued messages be dropped, and then the loop drains
    // whatever is left, such as timers or quit.
    EnumWindows(destroy_one, 0);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    }
    log().clear();
}

}  // namespace test
