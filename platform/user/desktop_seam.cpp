/*
 * Holds the program's single desktop seam record, built on first use, and runs the wait sources
 * that the message loop watches. add_wait_source appends a source under an increasing id, and
 * remove_wait_source erases it by that id. run_ready_wait_sources polls every source without
 * blocking and runs the hooks of those that are ready.
 */
#include "platform/user/desktop_seam.h"

#include <poll.h>

#include <vector>

#include "platform/user/wait_sources.h"

namespace user {

DesktopSeam& desktop_seam() {
    static DesktopSeam seam = desktop_link_seam();
    return seam;
}

void run_ready_wait_sources() {
    auto& sources = wait_sources();
    if (sources.empty()) return;
    std::vector<pollfd> fds;
    // The ids are kept because a hook may add or remove sources, so each ready descriptor is
    // matched again by id, and one removed by an earlier hook is skipped.
    std::vector<int> ids;
    for (const WaitSource& s : sources) {
        fds.push_back({s.fd, POLLIN, 0});
        ids.push_back(s.id);
    }
    if (::poll(fds.data(), fds.size(), 0) <= 0) return;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        for (const WaitSource& s : wait_sources()) {
            if (s.id == ids[i]) {
                // The hook is copied first so that it survives if it erases its own source.
                auto hook = s.on_readable;
                hook();
                break;
            }
        }
    }
}

int add_wait_source(int fd, std::function<void()> on_readable, std::function<bool()> linger) {
    if (fd < 0 || !on_readable) return 0;
    auto& sources = wait_sources();
    static int next_id = 1;
    sources.push_back({next_id, fd, std::move(on_readable), std::move(linger)});
    return next_id++;
}

bool remove_wait_source(int id) {
    auto& sources = wait_sources();
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        if (it->id == id) {
            sources.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace user
