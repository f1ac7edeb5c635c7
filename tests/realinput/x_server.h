// A private X server for real-input runs: Xvfb on a display it picks itself,
// optionally with a window manager (openbox) managing it, and a connection of
// the test's own for injecting input and reading pixels.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

class XServer {
public:
    // Starts Xvfb (width x height, 24 bits) and, when `window_manager` is set,
    // openbox with `home` as its HOME; waits (bounded) until each is ready.
    // error() says what failed; a missing Xvfb or one that does not start is
    // reported by unavailable().
    XServer(int width, int height, bool window_manager, const std::string& home);
    // Closes the connection and kills the window manager and the server.
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return error_.empty(); }
    // True when Xvfb itself could not be run (the tests skip then).
    bool unavailable() const { return unavailable_; }
    const std::string& error() const { return error_; }
    // ":N", for DISPLAY.
    const std::string& display_name() const { return name_; }
    Display* display() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool start_server();
    bool start_window_manager(const std::string& home);
    bool window_manager_running() const;

    int width_;
    int height_;
    std::string name_;
    std::string error_;
    bool unavailable_ = false;
    Display* display_ = nullptr;
    pid_t server_ = -1;
    pid_t window_manager_ = -1;
};
