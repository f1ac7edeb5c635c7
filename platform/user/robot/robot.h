// The robot: drives a program as a person would, for tests and scripts.
//
// It finds windows by class, title or text, reads what a person could read
// (texts, and the state each control reports for itself through the
// kRobotQuery message: checked, enabled, focused, selection, items), makes
// input (typing, keys with Shift/Ctrl/Alt, clicks and double clicks) that goes
// through the program's queue like real input, waits until the program is
// idle, and takes screenshots of the composed screen.
//
// Two ways to drive a program:
//  - step by step: act, then wait_idle() (the robot dispatches the program's
//    messages until nothing is left to do), then look;
//  - scripted: then(step) queues steps that run when the program itself waits
//    for input (in its own message loop, a modal dialog's or a message box's).
//    Each time the program waits with nothing to do, the next step runs, as a
//    person acts once the screen has settled.
// A robot installs itself in the program's queue; when it goes, the robot made
// before it (if any) drives again. Robots are made and destroyed in nested
// order (as scopes nest).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/robot_query.h"
#include "win/user.h"

#pragma GCC visibility push(default)

namespace user {

// Modifier keys held around a key press.
struct RobotMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class Robot {
public:
    // Installs the robot's scripted steps as the queue's idle work.
    Robot();
    // Gives the queue back to the robot made before, if any.
    ~Robot();
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

    // What to look for; empty fields match anything. Class names ignore case;
    // a title or text matches the window's text exactly, with the '&' of
    // mnemonics ignored on both sides.
    struct Match {
        std::string class_name;
        std::string text;
        HWND within = 0;  // only this window's descendants (0: every window)
    };
    // Answers the first match (top-level windows topmost first, then their
    // children depth-first), or 0.
    HWND find(const Match& match) const;
    std::vector<HWND> find_all(const Match& match) const;
    // A top-level window by class and/or title.
    HWND find_window(std::string_view class_name, std::string_view title) const;
    // A child of `parent` (at any depth) by its text, e.g. a button "OK".
    HWND find_control(HWND parent, std::string_view text) const;

    // What a person can read. Each answers through kRobotQuery; nothing when the
    // window does not know (checked of a window that is not a check box, say).
    std::string text(HWND hwnd) const;
    bool enabled(HWND hwnd) const;
    bool visible(HWND hwnd) const;
    bool focused(HWND hwnd) const;
    std::optional<int> checked(HWND hwnd) const;
    std::optional<std::pair<long, long>> selection(HWND hwnd) const;
    std::optional<std::vector<std::string>> items(HWND hwnd) const;
    // Asks any question; answers nothing when the window did not answer.
    std::optional<RobotAnswer> query(HWND hwnd, RobotQuery::Kind kind) const;

    // Input, queued as a person makes it.
    using Mods = RobotMods;
    // Types ANSI (Windows-1252) text: keys of the US layout where a key makes
    // the character (with Shift as needed), the character itself otherwise.
    void type(std::string_view text);
    // Presses and releases a key with modifiers held around it.
    void press(UINT vk, Mods mods = {});
    // Presses a key named like "Ctrl+Shift+F4", "Alt+F", "Enter", "Esc", "Tab",
    // "Del", "Home", "PgDn", "Up", "F3", "A"; answers false for a name it does
    // not know (nothing is queued then).
    bool press(std::string_view combo);
    void key_down(UINT vk);
    void key_up(UINT vk);
    void move_to(POINT screen);
    // A button goes down or comes up at a screen point (a drag is move_to,
    // button_down, move_to..., button_up).
    void button_down(POINT screen, int button = 0);
    void button_up(POINT screen, int button = 0);
    // Turns the wheel by `delta` (WHEEL_DELTA a notch, positive away from the
    // user) with the pointer at a screen point.
    void wheel(POINT screen, int delta);
    // Clicks (button 0 left, 1 right, 2 middle) at a screen point, or on a window
    // (at a client point; the centre of its client area when none is given).
    void click(POINT screen, int button = 0);
    void click(HWND hwnd, std::optional<POINT> client = std::nullopt, int button = 0);
    void double_click(POINT screen);
    void double_click(HWND hwnd, std::optional<POINT> client = std::nullopt);

    // Dispatches the program's messages until none is ready (no posted message,
    // input, painting or due timer). A WM_QUIT met on the way is put back and
    // ends the wait.
    void wait_idle();
    // Dispatches messages, waiting for timers and other sources, until `done`
    // answers true; gives up after `max_ms` milliseconds. Answers `done`'s last answer.
    bool wait_until(const std::function<bool()>& done, int max_ms = 10000);

    // Queues a step to run when the program next waits for input.
    Robot& then(std::function<void()> step);
    // True when every queued step has run.
    bool script_done() const { return steps_.empty(); }

    // The screen as a person sees it: one window's rectangle, or all of it.
    gdi::Surface screenshot(HWND hwnd) const;
    gdi::Surface screenshot() const;
    // Writes a screenshot as PNG; answers an empty string or the error.
    std::string save_screenshot(HWND hwnd, const std::string& path) const;

    // The MessageBeep kinds sounded so far (headless screen only).
    std::vector<UINT> beeps() const;

private:
    void push_key(bool down, UINT vk);
    void push_mouse(int kind, POINT pt, int button);

    std::deque<std::function<void()>> steps_;
    std::function<bool()> previous_hook_;
};

}  // namespace user

#pragma GCC visibility pop
