// The file descriptors the message loop's wait watches (see desktop_seam.h).
#pragma once

#include <functional>
#include <vector>

namespace user {

struct WaitSource {
    int id;
    int fd;
    std::function<void()> on_readable;
};

// The program's list of wait sources.
std::vector<WaitSource>& wait_sources();

}  // namespace user
