// The program's one message queue: posted messages, the quit flag and raw
// input. GetMessage and PeekMessage look, in this order, at posted messages,
// the quit request, input (made into mouse and key messages as it reaches the
// head), windows that need painting, and timers that are due.
//
// When there is nothing, GetMessage waits in one place (wait()): first it
// gives the idle hook a chance (the robot's scripted steps run here, as a
// person acts when the program waits for input), then it blocks on the wait
// sources and the next timer. When nothing at all can arrive, the stall hook
// runs (under tests: a clear message and an abort instead of a hang).
#pragma once

#include <deque>
#include <functional>

#include "platform/backend/input_event.h"
#include "win/user.h"

#pragma GCC visibility push(default)

namespace user {

class MessageQueue {
public:
    static MessageQueue& instance();

    // Appends a posted message (at the head when `front`, as WM_CHAR is).
    void post(const MSG& msg, bool front = false);
    void post_quit(int code);
    // Appends raw input, stamped with the time and position when not given.
    void push_input(backend::InputEvent event);
    // Drops every posted message for `hwnd` (the window is going away).
    void drop_window(HWND hwnd);

    // Looks for a message for `filter` (0: any window of the program) in the
    // range [min, max] (0, 0: all). Answers true and fills `out` when found;
    // with `remove` it leaves the queue. With `wait` it blocks until one comes.
    // Answers false only when `wait` is false and nothing is there.
    bool get(MSG* out, HWND filter, UINT min, UINT max, bool remove, bool wait);
    // Blocks until something may have arrived (WaitMessage).
    void wait();
    // Shows what was drawn and takes the input the screen has made, without
    // waiting; answers whether any input arrived. A program polling with
    // PeekMessage (a print job's abort procedure) stays on the screen and
    // gets its clicks and keys this way.
    bool poll_screen();

    // Answers true when posted messages or input are waiting.
    bool has_input_or_posted() const { return !posted_.empty() || !input_.empty(); }
    // Answers true when nothing at all is ready now (no posted message, input,
    // quit, painting or due timer).
    bool idle() const;

    // The time and cursor position of the last message retrieved.
    DWORD last_time() const { return last_time_; }
    POINT last_pos() const { return last_pos_; }

    // The idle hook answers true when it did something (then the queue is looked
    // at again before waiting). The stall hook runs when nothing can ever arrive.
    void set_idle_hook(std::function<bool()> hook) { idle_hook_ = std::move(hook); }
    const std::function<bool()>& idle_hook() const { return idle_hook_; }
    void set_stall_hook(std::function<void()> hook) { stall_hook_ = std::move(hook); }

private:
    bool take_posted(MSG* out, HWND filter, UINT min, UINT max, bool remove);
    bool take_input(MSG* out, HWND filter, UINT min, UINT max, bool remove);

    std::deque<MSG> posted_;
    std::deque<backend::InputEvent> input_;
    bool quit_ = false;
    int quit_code_ = 0;
    DWORD last_time_ = 0;
    POINT last_pos_{};
    std::function<bool()> idle_hook_;
    std::function<void()> stall_hook_;
};

// True when `hwnd` passes a GetMessage window filter (the window itself or
// one of its descendants; any window for filter 0).
bool passes_filter(HWND hwnd, HWND filter);
// True when `msg` lies in [min, max] (all when both are 0).
bool in_range(UINT msg, UINT min, UINT max);

}  // namespace user

#pragma GCC visibility pop
