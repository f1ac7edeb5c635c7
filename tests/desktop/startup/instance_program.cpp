// A program built on the platform's start-up, as the first and later
// instances of one module: the first registers the six message numbers into
// its application state, a later one registers nothing and copies them (with
// the first's cookie word after them) from the previous instance. It shows
// what it got in the title of a window of class "InstanceProgram" and runs
// until WM_QUIT is posted to it.
#include <poll.h>

#include <cstdlib>
#include <string>

#include "platform/desktop/client.h"
#include "platform/kernel/task.h"
#include "win/atoms.h"
#include "win/module.h"
#include "win/tasks.h"

namespace {

struct AppState {
    WORD msgs[6];
    WORD cookie;
};

bool g_quit = false;

}  // namespace

KY_PROGRAM(INSTPROG, AppState, 0x1000, 0x1000);

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
    auto* state = reinterpret_cast<AppState*>(kernel::current_task()->state());
    if (previous != 0) {
        GetInstanceData(previous, reinterpret_cast<BYTE*>(state->msgs), sizeof(WORD) * 7);
    } else {
        const char* names[] = {"TamorInitiate", "TamorLogOff",   "TamorLogOn",
                               "TamorQuery",    "TamorResponse", "TamorStatus"};
        for (int i = 0; i < 6; ++i)
            state->msgs[i] = static_cast<WORD>(RegisterWindowMessage(names[i]));
        state->cookie = static_cast<WORD>(std::atoi(cmdLine));
    }
    std::string title =
        "inst=" + std::to_string(instance) + " prev=" + std::to_string(previous) + " msgs=";
    for (int i = 0; i < 6; ++i)
        title += std::to_string(state->msgs[i]) + (i < 5 ? "," : "");
    title += " cookie=" + std::to_string(state->cookie) + " show=" + std::to_string(cmdShow) +
             " cmd=" + cmdLine;
    auto& desk = desktop::Client::get();
    desk.set_post_handler([](std::uint16_t, std::uint16_t msg, std::uint16_t, std::uint32_t) {
        if (msg == 0x12) g_quit = true;
    });
    auto hwnd = desk.allocate_window();
    desk.publish_window(hwnd, "InstanceProgram", title);
    while (!g_quit && desk.connected()) {
        pollfd p{desk.event_fd(), POLLIN, 0};
        if (::poll(&p, 1, -1) > 0) desk.drain();
    }
    return 3;
}
