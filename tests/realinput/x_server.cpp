/*
 * Starts a private Xvfb server, connects to it and, when asked, starts openbox on it, waiting a
 * bounded time for each step. The constructor runs start_server, which finds Xvfb on PATH, spawns
 * it with a pipe as descriptor 3 and reads the display number from it; then it opens the Xlib
 * connection on ":N"; then start_window_manager spawns openbox and polls the root window until
 * openbox announces itself. The first failing step sets error_ and ends the chain. The destructor
 * closes the connection first, then stops the window manager and last the server, each through
 * stop().
 */
#include "x_server.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The path of a program on PATH, or "".
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    // The fixed directories are searched after PATH, so Xvfb is found even when PATH is unset;
    // with PATH unset the list is ":/usr/bin:/bin", whose empty first segment the end > start test
    // skips.
    std::string dirs = std::string(path ? path : "") + ":/usr/bin:/bin";
    std::size_t start = 0;
    while (start < dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// Spawns argv with env (the caller's when empty); stdin, stdout and stderr go
// to /dev/null, `handed` (when >= 0) becomes descriptor 3. Answers the pid or -1.
pid_t spawn_quiet(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  int handed = -1) {
    std::vector<char*> a, e;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env)
        e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    // dup2 clears close-on-exec on the new descriptor, so descriptor 3 reaches the child while the
    // O_CLOEXEC original does not.
    if (handed >= 0) posix_spawn_file_actions_adddup2(&actions, handed, 3);
    pid_t pid = -1;
    // posix_spawn does no PATH search, so argv[0] must be a full path, as on_path gives.
    int rc = posix_spawn(&pid, a[0], &actions, nullptr, a.data(), env.empty() ? environ : e.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Ends a child: SIGTERM, then SIGKILL when it has not gone within a second.
void stop(pid_t& pid) {
    // Taking pid by reference and setting it to -1 at the end makes a second call a no-op.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    auto end = Clock::now() + std::chrono::seconds(1);
    // waitpid answers 0 while the child still runs; a reaped child or an error ends the loop,
    // which checks every 10 ms.
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
}

}  // namespace

XServer::XServer(int width, int height, bool window_manager, const std::string& home)
    : width_(width), height_(height) {
    if (!start_server()) return;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
        error_ = "cannot connect to the X server on " + name_;
        return;
    }
    // A failing window manager leaves display_ open; the destructor closes it.
    if (window_manager && !start_window_manager(home)) return;
}

XServer::~XServer() {
    if (display_) XCloseDisplay(display_);
    stop(window_manager_);
    stop(server_);
}

bool XServer::start_server() {
    std::string xvfb = on_path("Xvfb");
    if (xvfb.empty()) {
        unavailable_ = true;
        error_ = "Xvfb is not installed (scripts/setup installs it)";
        return false;
    }
    // Xvfb picks a free display and writes its number on descriptor 3 when it
    // accepts connections.
    int ready[2];
    // O_CLOEXEC keeps both ends out of Xvfb except the write end given as descriptor 3.
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        error_ = "no pipe";
        return false;
    }
    std::string size = std::to_string(width_) + "x" + std::to_string(height_) + "x24";
    server_ = spawn_quiet(
        {xvfb, "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp", "-br"}, {}, ready[1]);
    ::close(ready[1]);
    std::string number;
    auto end = Clock::now() + std::chrono::seconds(10);
    // A failed spawn (server_ of -1) skips the loop and is reported as not starting.
    while (server_ > 0 && number.find('\n') == std::string::npos && Clock::now() < end) {
        pollfd p{ready[0], POLLIN, 0};
        // The 50 ms poll timeout only lets the deadline be rechecked; nothing is read then.
        if (::poll(&p, 1, 50) <= 0) continue;
        char buffer[32];
        ssize_t n = ::read(ready[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        unavailable_ = true;
        error_ = "Xvfb did not start within 10 s";
        return false;
    }
    // Only the text before the first newline is used: "1\n" gives ":1".
    name_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

bool XServer::window_manager_running() const {
    // A window manager following the desktop conventions names its check window on the root.
    Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    // A window manager that has set the property yields exactly one window id; with no property
    // count stays 0.
    bool found = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                 count == 1;
    if (data) XFree(data);
    return found;
}

bool XServer::start_window_manager(const std::string& home) {
    std::string openbox = on_path("openbox");
    if (openbox.empty()) {
        error_ = "openbox is not installed (scripts/setup installs it)";
        return false;
    }
    // The caller's environment is copied without DISPLAY and HOME, so openbox connects to this
    // server and uses `home`.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "HOME=", 5) != 0)
            env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + name_);
    env.push_back("HOME=" + home);
    window_manager_ = spawn_quiet({openbox, "--sm-disable"}, env);
    auto end = Clock::now() + std::chrono::seconds(10);
    while (window_manager_ > 0 && !window_manager_running()) {
        // A child that has exited is reaped here and its pid dropped, so the destructor does not
        // signal it.
        if (::waitpid(window_manager_, nullptr, WNOHANG) == window_manager_) {
            window_manager_ = -1;
            error_ = "openbox ended at once";
            return false;
        }
        // On timeout window_manager_ is left set, so the destructor still stops it.
        if (Clock::now() >= end) {
            error_ = "openbox did not start within 10 s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return window_manager_ > 0;
}
