#include "platform/user/desktop_seam.h"

#include "platform/user/wait_sources.h"

namespace user {

DesktopSeam& desktop_seam() {
    static DesktopSeam seam;
    return seam;
}

int add_wait_source(int fd, std::function<void()> on_readable) {
    if (fd < 0 || !on_readable) return 0;
    auto& sources = wait_sources();
    static int next_id = 1;
    sources.push_back({next_id, fd, std::move(on_readable)});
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
