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
    static bool start(const std::string& socket_path, const std::string& lock_path,
                      std::string& error);
};

}  // namespace desktop
