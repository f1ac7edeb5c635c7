// The file descriptors the message loop's wait watches (see desktop_seam.h).
#pragma once

#include <functional>
#include <vector>

namespace user {

struct WaitSource {
    int id;
    int fd;
    std::function<void()> on_readable;
    // Runs just before the wait sleeps; answers true when it served something
    // (then the queue is looked at again). May be empty.
    std::function<bool()> linger;
};

// The program's list of wait sources.
std::vector<WaitSource>& wait_sources();

}  // namespace user
