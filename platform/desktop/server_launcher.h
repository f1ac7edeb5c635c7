// Starts the server of a desktop that has none: the program that finds no
// server binds the desktop's socket and forks a detached process (its own
// session, standard streams on /dev/null, no other descriptor of the
// program) that serves the desktop until no program has used it for a while.
#pragma once

#include <string>

namespace desktop {

class ServerLauncher {
public:
    // Binds `socket_path` (replacing a stale socket) and starts the server
    // process. The caller holds the desktop's lock (`lock_path`). Answers
    // false with `error` set when the socket cannot be made or the process
    // cannot be started.
    // The socket listens before start() answers, so the caller connects at
    // once; the short-lived process that detaches the server is collected by
    // collect_starter(), which the caller calls after its first exchange
    // with the server.
    static bool start(const std::string& socket_path, const std::string& lock_path,
                      std::string& error);
    // Waits for the process that detached the last server started, if any
    // (it ends as soon as the server runs), so that none is left behind.
    static void collect_starter();
};

}  // namespace desktop
