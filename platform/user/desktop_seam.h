// Where this program's window manager meets the shared desktop of programs.
//
// The window manager is complete inside one program. Three seams let the
// desktop layer join programs that run in separate processes, and each is the
// ONE place where that happens:
//
//  1. Window handles. Every window handle is made by `allocate_window_handle`
//     and returned by `release_window_handle` (window_table.cpp). The desktop
//     installs `allocate_handle`/`release_handle` so that handles are unique
//     across the desktop; without it handles are numbered locally.
//
//  2. Messages for windows that are not this program's. PostMessage,
//     SendMessage and the HWND_BROADCAST forms hand such messages to
//     `post_remote`/`send_remote` (remote_delivery.cpp); without the desktop
//     they fail (FALSE, 0). FindWindow and IsWindow ask `find_remote` and
//     `is_remote` after looking at the local windows.
//
//  3. Waiting. GetMessage and WaitMessage block in one place
//     (MessageQueue::wait). Besides timers and the backend's input, the wait
//     also watches every file descriptor added with `add_wait_source` and calls
//     its hook when the descriptor is readable; the hook may post messages or
//     call window procedures (an incoming sent message) and the wait then looks
//     at the queue again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/user.h"

#pragma GCC visibility push(default)

namespace user {

struct DesktopSeam {
    // Answers a fresh window handle (never 0 or 0xFFFF), or 0 when none is left.
    std::function<HWND()> allocate_handle;
    // Gives a handle back when its window is gone.
    std::function<void(HWND)> release_handle;
    // Posts to a window of another program; answers false when it cannot.
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> post_remote;
    // Posts from a thread other than the program's own: the desktop queues
    // the message for the window's program (this one included), whose own
    // thread then handles it. Touches nothing of the window manager.
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> post_from_thread;
    // Sends to a window of another program and waits for its answer; answers
    // false when it cannot (then the result is 0).
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> send_remote;
    // Finds a top-level window of another program by class and title (either
    // may be null: any); answers 0 when none.
    std::function<HWND(LPCSTR, LPCSTR)> find_remote;
    // Answers true when the handle names a live window of another program.
    std::function<bool(HWND)> is_remote;
    // Answers the published top-level windows of the other programs.
    std::function<std::vector<HWND>()> list_remote;
    // Answers the class name of a window of another program ("" when none).
    std::function<std::string(HWND)> remote_class;
    // Tells the desktop the class name and title of a top-level window, when
    // it is created and whenever its text changes (publish_top_level).
    std::function<void(HWND, const std::string&, const std::string&)> publish;
};

// Hands the class name and title of top-level window `hwnd` to the desktop.
void publish_top_level(HWND hwnd);

class WindowClass;
// Window classes serve every instance of their module: RegisterClass shares a
// program's class with the desktop (its procedure by its exported name), and
// CreateWindow in a later instance that registered nothing adopts it.
void share_class(const WindowClass& cls);
// The class `name` shared by an instance of the module of `instance`, made a
// class of this program; nullptr when there is none (or no desktop).
WindowClass* adopt_shared_class(const std::string& name, HINSTANCE instance);

// Runs the hooks of the wait sources that are readable now, without waiting
// (GetMessage and PeekMessage do this first, so that messages sent by other
// programs run even while the queue is busy).
void run_ready_wait_sources();

// The one seam record of the program; empty members mean "no desktop". On
// first use it is filled from the desktop the program is on (desktop_link.cpp).
DesktopSeam& desktop_seam();

// The seam that joins this program to its desktop; empty when there is none.
DesktopSeam desktop_link_seam();

// Makes the message loop's wait also watch `fd`; `on_readable` runs on the
// program's thread whenever it is readable. `linger`, when given, runs each
// time just before the wait would sleep: a source that expects something at
// once may look for it a moment, and answers true when it served something.
// Answers an id for remove_wait_source, or 0 for a negative fd or an empty
// hook.
int add_wait_source(int fd, std::function<void()> on_readable, std::function<bool()> linger = {});
// Stops watching; answers false for an unknown id.
bool remove_wait_source(int id);

}  // namespace user

#pragma GCC visibility pop
