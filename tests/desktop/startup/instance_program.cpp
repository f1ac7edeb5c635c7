// A program built on the platform's start-up, as the first and later
// instances of one module: the first registers the six message numbers into
// its application state, a later one registers nothing and copies them (with
// the first's cookie word after them) from the previous instance. It shows
// what it got in the title of a window of class "InstanceProgram" and runs
// until WM_QUIT is posted to it. Started with "xfsz", it writes a file past
// a file-size limit of 0 instead and shows how the write and close ended.
#include <poll.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "dba_exchange.h"
#include "kyx/app_state.h"
#include "kyx/host_files.h"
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

// Writes two bytes into a new file with no file growth allowed; answers what
// the write, the error number and the close gave.
std::string write_past_the_limit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit before = limit;
    limit.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    const std::string path = std::string(folder ? folder : "/tmp") + "/past-the-limit";
    const HFILE file = HostCreateFile(path.c_str(), 0600);
    const UINT wrote = _lwrite(file, "xx", 2);
    const int error = GetFileErrno();
    const int closed = _lclose(file);
    // The limit stands for this write only: what the program writes later (a
    // sanitizer's report when it ends) is not lost to it.
    ::setrlimit(RLIMIT_FSIZE, &before);
    return "xfsz wrote=" + std::to_string(wrote == static_cast<UINT>(HFILE_ERROR) ? -1 : 2) +
           " errno=" + std::to_string(error) + " close=" + std::to_string(closed);
}

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
    if (std::string(cmdLine) == "xfsz") {
        auto& desk = desktop::Client::get();
        desk.set_post_handler([](std::uint16_t, std::uint16_t msg, std::uint16_t, std::uint32_t) {
            if (msg == 0x12) g_quit = true;
        });
        desk.publish_window(desk.allocate_window(), "InstanceProgram",
                            "inst=" + std::to_string(instance) + " " + write_past_the_limit());
        while (!g_quit && desk.connected()) {
            pollfd p{desk.event_fd(), POLLIN, 0};
            if (::poll(&p, 1, -1) > 0) desk.drain();
        }
        return 3;
    }
    auto* state = reinterpret_cast<AppState*>(kernel::current_task()->state());
    if (previous != 0) {
        GetInstanceData(previous, reinterpret_cast<BYTE*>(state->msgs), sizeof(WORD) * 7);
    } else {
        for (int i = 0; i < DBA_MESSAGE_COUNT; ++i)
            state->msgs[i] = static_cast<WORD>(RegisterWindowMessage(DBA_MESSAGE_NAMES[i]));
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
