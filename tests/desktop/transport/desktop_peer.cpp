// A small program of the desktop that the transport tests drive through its
// standard input, one command a line, and that reports on its standard
// output. It serves the desktop while it waits for commands.
//
// Commands: window CLASS TITLE | retitle HWND TITLE | add NAME | find NAME |
// name ATOM | delete ATOM | register NAME | send HWND MSG WP LP |
// post HWND MSG WP LP | release HWND | instance MODULE | poke OFFSET TEXT |
// copy INSTANCE OFFSET COUNT | class MODULE NAME DESCRIPTION |
// findclass MODULE NAME | return VALUE (inside message 0x403) | quit.
//
// Its windows answer: 0x400 with wp * 1000 + lp; 0x401 by sending 0x400
// (7, 8) to window wp and adding 1; 0x402 by printing "blocked" and never
// answering; 0x403 by printing "inside", then running commands until
// "return VALUE"; 0x404 by printing "sent HWND WP" and answering 1. A posted message is printed as
// "posted HWND MSG WP LP".
//
// Started by WinExec (KY_SHOW set), it publishes a window of class
// "Started" titled "show=N instance=H cmd=TEXT" and serves until WM_QUIT
// (0x12) is posted to it. Robot requests are echoed as "robot HWND REQUEST".
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/desktop/client.h"
#include "platform/desktop/launch_parameters.h"
#include "platform/desktop/this_instance.h"
#include "win/atoms.h"
#include "win/tasks.h"

namespace {

std::uint8_t g_segment[0x10000];
bool g_quit = false;

void say(const std::string& line) {
    std::cout << line << std::endl;
}

bool read_line(std::string& line);
bool run_command(const std::string& line, std::uint32_t* returned);

std::uint32_t on_send(std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wp, std::uint32_t lp) {
    auto& desk = desktop::Client::get();
    switch (msg) {
        case 0x400:
            return wp * 1000u + lp;
        case 0x401:
            return desk.send(wp, 0x400, 7, 8) + 1;
        case 0x402:
            say("blocked");
            for (;;)
                pause();
        case 0x404:
            say("sent " + std::to_string(hwnd) + " " + std::to_string(wp));
            return 1;
        case 0x403: {
            say("inside");
            std::string line;
            std::uint32_t value = 0;
            while (read_line(line)) {
                if (run_command(line, &value)) return value;
            }
            return 0;
        }
        default:
            return 0;
    }
}

void on_post(std::uint16_t hwnd, std::uint16_t msg, std::uint16_t wp, std::uint32_t lp) {
    if (msg == 0x12) g_quit = true;
    say("posted " + std::to_string(hwnd) + " " + std::to_string(msg) + " " + std::to_string(wp) +
        " " + std::to_string(lp));
}

// Waits for a line on standard input, serving the desktop meanwhile.
bool read_line(std::string& line) {
    auto& desk = desktop::Client::get();
    for (;;) {
        pollfd fds[2] = {{0, POLLIN, 0}, {desk.event_fd(), POLLIN, 0}};
        int ready = ::poll(fds, desk.event_fd() >= 0 ? 2 : 1, -1);
        if (ready < 0) continue;
        if (fds[1].revents) desk.drain();
        if (g_quit) return false;
        if (fds[0].revents) return static_cast<bool>(std::getline(std::cin, line));
    }
}

// Runs one command; answers true for "return VALUE" (with the value).
bool run_command(const std::string& line, std::uint32_t* returned) {
    auto& desk = desktop::Client::get();
    std::istringstream in(line);
    std::string op;
    in >> op;
    auto rest = [&] {
        std::string text;
        std::getline(in >> std::ws, text);
        return text;
    };
    if (op == "window") {
        std::string cls, title;
        in >> cls;
        title = rest();
        auto hwnd = desk.allocate_window();
        desk.publish_window(hwnd, cls, title);
        say("hwnd " + std::to_string(hwnd));
    } else if (op == "retitle") {
        unsigned hwnd;
        in >> hwnd;
        desk.retitle_window(static_cast<std::uint16_t>(hwnd), rest());
        say("ok");
    } else if (op == "add") {
        say("atom " + std::to_string(GlobalAddAtom(rest().c_str())));
    } else if (op == "find") {
        say("atom " + std::to_string(GlobalFindAtom(rest().c_str())));
    } else if (op == "name") {
        unsigned atom;
        in >> atom;
        char buffer[300];
        UINT n = GlobalGetAtomName(static_cast<ATOM>(atom), buffer, sizeof buffer);
        say(n ? "name " + std::string(buffer) : std::string("none"));
    } else if (op == "delete") {
        unsigned atom;
        in >> atom;
        say("deleted " + std::to_string(GlobalDeleteAtom(static_cast<ATOM>(atom))));
    } else if (op == "register") {
        say("msg " + std::to_string(RegisterWindowMessage(rest().c_str())));
    } else if (op == "send" || op == "post") {
        unsigned hwnd, msg, wp, lp;
        in >> hwnd >> std::hex >> msg >> std::dec >> wp >> lp;
        if (op == "send") {
            say("result " + std::to_string(desk.send(static_cast<std::uint16_t>(hwnd),
                                                     static_cast<std::uint16_t>(msg),
                                                     static_cast<std::uint16_t>(wp), lp)));
        } else {
            desk.post(static_cast<std::uint16_t>(hwnd), static_cast<std::uint16_t>(msg),
                      static_cast<std::uint16_t>(wp), lp);
            say("posted");
        }
    } else if (op == "release") {
        unsigned hwnd;
        in >> hwnd;
        desk.release_window(static_cast<std::uint16_t>(hwnd));
        say("ok");
    } else if (op == "instance") {
        auto info = desk.register_instance(rest(), 0);
        desktop::ThisInstance::set({info.instance, info.previous, g_segment, sizeof g_segment});
        say("instance " + std::to_string(info.instance) + " " + std::to_string(info.previous));
    } else if (op == "class") {
        std::string module, name;
        in >> module >> name;
        desk.register_class(module, name, rest());
        say("ok");
    } else if (op == "findclass") {
        std::string module, name;
        in >> module >> name;
        auto found = desk.find_class(module, name);
        say(found ? "class " + *found : std::string("none"));
    } else if (op == "poke") {
        unsigned offset;
        in >> offset;
        std::string text = rest();
        std::copy(text.begin(), text.end(), g_segment + offset);
        say("ok");
    } else if (op == "copy") {
        unsigned instance, offset, count;
        in >> instance >> offset >> count;
        int n = GetInstanceData(static_cast<HINSTANCE>(instance), g_segment + offset,
                                static_cast<int>(count));
        say("copied " + std::to_string(n) + " " +
            std::string(reinterpret_cast<char*>(g_segment + offset), n > 0 ? n : 0));
    } else if (op == "return") {
        in >> *returned;
        return true;
    } else if (op == "quit") {
        std::exit(0);
    } else {
        say("unknown " + op);
    }
    return false;
}

// Descriptors beyond the standard three that this process was started with.
int inherited_descriptors() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = std::atoi(entry.path().filename().c_str());
        if (fd > 2) ++count;
    }
    return count - 1;  // the directory listing's own descriptor
}

}  // namespace

int main(int argc, char** argv) {
    auto launch = desktop::LaunchParameters::take(argc, argv);
    int inherited = inherited_descriptors();
    auto& desk = desktop::Client::get();
    if (!desk.connected()) {
        say("no desktop: " + desk.error());
        return 2;
    }
    desk.set_send_handler(on_send);
    desk.set_post_handler(on_post);
    desk.set_robot_handler([](std::uint16_t hwnd, const std::string& request) {
        return "robot " + std::to_string(hwnd) + " " + request;
    });
    if (launch.reserved_instance != 0) {
        // Started by WinExec: show what the start-up handed over.
        auto info = desk.register_instance("PEER", launch.reserved_instance);
        auto hwnd = desk.allocate_window();
        desk.publish_window(
            hwnd, "Started",
            "show=" + std::to_string(launch.show) + " instance=" + std::to_string(info.instance) +
                " fds=" + std::to_string(inherited) + " cmd=" + launch.command_line);
        while (!g_quit) {
            pollfd p{desk.event_fd(), POLLIN, 0};
            if (::poll(&p, 1, -1) > 0) desk.drain();
            if (!desk.connected()) break;
        }
        return 0;
    }
    std::string line;
    std::uint32_t ignored = 0;
    while (read_line(line))
        run_command(line, &ignored);
    return 0;
}
