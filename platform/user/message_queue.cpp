/*
 * Holds the program's posted messages, raw input events, quit request and hooks, and answers
 * GetMessage and PeekMessage from them. get() tries each source in turn. It turns input into mouse
 * and key messages only as the input is taken, and makes WM_PAINT and WM_TIMER messages on demand
 * from the paint and timer tables. The time and point of each removed message are kept for
 * GetMessagePos and GetMessageTime. When nothing is found, wait() shows the screen, pumps its
 * input and gives the idle hook and lingering sources a turn; then it sleeps in poll on the wait
 * sources, the screen's input, and the nearest timer or caret blink.
 */
#include "platform/user/message_queue.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend/screen.h"
#include "platform/user/caret.h"
#include "platform/user/clock.h"
#include "platform/user/input_router.h"
#include "platform/user/painting.h"
#include "platform/user/timer_table.h"
#include "platform/user/wait_sources.h"
#include "platform/user/window_table.h"

namespace user {

// Walks from the window up its parent chain. For example, a button inside a dialog passes a filter
// naming the dialog, while the dialog fails a filter naming the button.
bool passes_filter(HWND hwnd, HWND filter) {
    if (filter == 0) return true;
    for (Window* w = find_window(hwnd); w != nullptr; w = find_window(w->parent))
        if (w->handle == filter) return true;
    return false;
}

bool in_range(UINT msg, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    return msg >= min && msg <= max;
}

MessageQueue& MessageQueue::instance() {
    static MessageQueue queue;
    return queue;
}

void MessageQueue::post(const MSG& msg, bool front) {
    MSG m = msg;
    // A zero time or a (0, 0) point counts as not given, so a message posted for the top-left
    // corner gets the current cursor position instead.
    if (m.time == 0) m.time = now_ms();
    if (m.pt.x == 0 && m.pt.y == 0) m.pt = cursor_pos();
    if (front)
        posted_.push_front(m);
    else
        posted_.push_back(m);
}

void MessageQueue::post_quit(int code) {
    quit_ = true;
    quit_code_ = code;
}

void MessageQueue::push_input(backend::InputEvent event) {
    if (event.time == 0) event.time = now_ms();
    input_.push_back(event);
}

void MessageQueue::drop_window(HWND hwnd) {
    std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == hwnd; });
}

bool MessageQueue::take_posted(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    for (auto it = posted_.begin(); it != posted_.end();) {
        // A message for a window that has gone is dropped.
        if (it->hwnd != 0 && find_window(it->hwnd) == nullptr) {
            it = posted_.erase(it);
            continue;
        }
        // Only the first matching message is taken; without remove it stays in place, so a peek
        // followed by a get answers the same message.
        if (passes_filter(it->hwnd, filter) && in_range(it->message, min, max)) {
            *out = *it;
            if (remove) posted_.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

bool MessageQueue::take_input(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    // Input is taken in order; a filter passes over what it does not want
    // (keys while a drag reads only the mouse) and leaves it for later.
    for (std::size_t i = 0; i < input_.size();) {
        backend::InputEvent ev = input_[i];
        MSG probe{};
        // A trial routing (false) tells which window and message the event would become; only an
        // event that is taken is routed again with true.
        if (!route_input(ev, false, &probe)) {
            // At the head, input that goes nowhere is still committed (key
            // state, a beep on a disabled window); further on it waits its turn.
            if (i == 0) {
                input_.pop_front();
                route_input(ev, true, &probe);
            } else {
                ++i;
            }
            continue;
        }
        if (!passes_filter(probe.hwnd, filter) || !in_range(probe.message, min, max)) {
            ++i;
            continue;
        }
        if (!remove) {
            *out = probe;
            return true;
        }
        // The event leaves the queue before the committing routing. If that routing yields
        // nothing, the loop goes on at the same index, which now holds the next event.
        input_.erase(input_.begin() + static_cast<std::ptrdiff_t>(i));
        if (route_input(ev, true, out)) return true;
    }
    return false;
}

bool MessageQueue::get(MSG* out, HWND filter, UINT min, UINT max, bool remove, bool wait) {
    for (;;) {
        MSG m{};
        bool found = take_posted(&m, filter, min, max, remove);
        // The quit request is answered only when no posted message matched. It stays set when only
        // peeked, so a later GetMessage still ends the loop.
        if (!found && quit_ && in_range(WM_QUIT, min, max)) {
            m = MSG{};
            m.message = WM_QUIT;
            m.wParam = static_cast<WPARAM>(quit_code_);
            m.time = now_ms();
            if (remove) quit_ = false;
            found = true;
        }
        if (!found) found = take_input(&m, filter, min, max, remove);
        // Painting and timers come last, so they never overtake posted messages or input; each
        // WM_PAINT is made fresh from the window that needs painting.
        if (!found && in_range(WM_PAINT, min, max)) {
            if (HWND h = window_needing_paint(filter)) {
                m = MSG{};
                m.hwnd = h;
                m.message = WM_PAINT;
                m.time = now_ms();
                found = true;
            }
        }
        if (!found && in_range(WM_TIMER, min, max)) {
            auto t = TimerTable::instance().due(now_ms(), remove, [&](HWND h) {
                // A timer without a window always passes; one whose window has gone is not handed
                // out.
                return h == 0 || (find_window(h) != nullptr && passes_filter(h, filter));
            });
            if (t) {
                m = *t;
                found = true;
            }
        }
        if (found) {
            if (m.pt.x == 0 && m.pt.y == 0) m.pt = cursor_pos();
            if (m.time == 0) m.time = now_ms();
            if (remove) {
                // Only removed messages change the time and position that GetMessagePos and
                // GetMessageTime report.
                last_time_ = m.time;
                last_pos_ = m.pt;
            }
            *out = m;
            return true;
        }
        if (!wait) {
            // When not waiting, new screen input sends the search round once more before false is
            // answered.
            if (poll_screen()) continue;
            return false;
        }
        this->wait();
    }
}

bool MessageQueue::idle() const {
    if (!posted_.empty() || !input_.empty() || quit_) return false;
    if (window_needing_paint(0) != 0) return false;
    // A timer counts as ready only when until_next answers 0; no timer, or one still ahead, leaves
    // the queue idle.
    return TimerTable::instance().until_next(now_ms()) != 0;
}

bool MessageQueue::poll_screen() {
    std::vector<backend::InputEvent> events;
    backend::Screen& scr = backend::screen();
    scr.present();
    if (scr.pump(events) == 0) return false;
    for (const auto& e : events)
        push_input(e);
    return true;
}

void MessageQueue::wait() {
    // Input the screen has made counts as arrived.
    std::vector<backend::InputEvent> events;
    backend::Screen& scr = backend::screen();
    // The caret is blinked first. Its answer, the time to the next blink, caps the sleep below
    // when it is not negative.
    const long blink = blink_caret(now_ms());
    // What was drawn is shown before the program sleeps.
    scr.present();
    if (scr.pump(events) > 0) {
        for (const auto& e : events)
            push_input(e);
        return;
    }
    // A person (the robot's script) acts when the program waits.
    if (idle_hook_ && idle_hook_()) return;
    // A source expecting something at once looks for it before the sleep.
    for (std::size_t i = 0; i < wait_sources().size(); ++i) {
        if (!wait_sources()[i].linger) continue;
        // The hook is copied before it runs, since running it may change the source list.
        auto linger = wait_sources()[i].linger;
        if (linger()) return;
    }

    // A hook may wait again (a modal loop inside a sent message): each wait
    // has its own list, on the stack while it is short.
    const std::size_t count = wait_sources().size() + 1;
    std::array<pollfd, 8> short_fds;
    std::array<int, 8> short_ids;
    std::vector<pollfd> long_fds;
    std::vector<int> long_ids;
    pollfd* fds = short_fds.data();
    int* ids = short_ids.data();
    // More than eight descriptors (the sources plus the screen) move the lists to the heap.
    if (count > short_fds.size()) {
        long_fds.resize(count);
        long_ids.resize(count);
        fds = long_fds.data();
        ids = long_ids.data();
    }
    std::size_t used = 0;
    for (const WaitSource& s : wait_sources()) {
        fds[used] = {s.fd, POLLIN, 0};
        ids[used++] = s.id;
    }
    if (scr.input_fd() >= 0) {
        fds[used] = {scr.input_fd(), POLLIN, 0};
        // Id 0 marks the screen. Its readiness only ends the poll, and its events are pumped on
        // the next pass.
        ids[used++] = 0;
    }
    long timeout = TimerTable::instance().until_next(now_ms());
    int interval = scr.input_fd() < 0 ? scr.pump_interval_ms() : -1;
    // The sleep is the shortest of the next timer, the screen's pump interval (used only when the
    // screen has no descriptor) and the next caret blink, with -1 meaning none. For example, 120
    // ms to a timer, a 50 ms interval and 30 ms to a blink give 30.
    if (interval >= 0 && (timeout < 0 || timeout > interval)) timeout = interval;
    if (blink >= 0 && (timeout < 0 || timeout > blink)) timeout = blink;
    // No descriptor and no deadline means nothing can ever wake the poll.
    if (used == 0 && timeout < 0) {
        if (stall_hook_) {
            stall_hook_();
            return;
        }
        if (std::getenv("KY_TEST") != nullptr) {
            std::fprintf(stderr,
                         "The program waits for input, but no timer, input or message can "
                         "arrive.\n");
            std::abort();
        }
    }
    int n = ::poll(fds, used, timeout < 0 ? -1 : static_cast<int>(timeout));
    // A timeout or a failed poll just returns, and the caller looks at the queue again.
    if (n <= 0) return;
    for (std::size_t i = 0; i < used; ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || ids[i] == 0) continue;
        // Look the source up again: an earlier hook may have removed it.
        for (const WaitSource& s : wait_sources()) {
            if (s.id == ids[i]) {
                auto hook = s.on_readable;
                hook();
                break;
            }
        }
    }
}

}  // namespace user
