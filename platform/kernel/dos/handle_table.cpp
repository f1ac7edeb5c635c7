/*
 * Maps small DOS handle numbers to host descriptors under one mutex. Each slot starts at -1, which
 * means free. A handle of a created file also keeps its AtomicFile in the parallel saves_ array,
 * and remove() hands that save over together with the descriptor.
 */
#include "platform/kernel/dos/handle_table.h"

namespace kernel {

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

HandleTable::HandleTable() {
    fds_.fill(-1);
}

int HandleTable::add(int fd) {
    std::lock_guard lock(mutex_);
    // Scanning from kFirstHandle gives the lowest free handle, never 0 to 4, so at most 123
    // handles are open at once.
    for (int h = kFirstHandle; h < kMaxHandles; ++h) {
        if (fds_[h] < 0) {
            fds_[h] = fd;
            return h;
        }
    }
    return -1;
}

int HandleTable::add_save(std::unique_ptr<AtomicFile> save) {
    std::lock_guard lock(mutex_);
    for (int h = kFirstHandle; h < kMaxHandles; ++h) {
        if (fds_[h] < 0) {
            fds_[h] = save->fd();
            saves_[h] = std::move(save);
            return h;
        }
    }
    return -1;
}

void HandleTable::fail_save(int handle, int host_errno) {
    std::lock_guard lock(mutex_);
    // Out-of-range handles and handles without a save are ignored.
    if (handle < kFirstHandle || handle >= kMaxHandles || !saves_[handle]) return;
    saves_[handle]->fail(host_errno);
}

int HandleTable::fd(int handle) const {
    std::lock_guard lock(mutex_);
    if (handle < kFirstHandle || handle >= kMaxHandles) return -1;
    return fds_[handle];
}

int HandleTable::remove(int handle, std::unique_ptr<AtomicFile>& save) {
    std::lock_guard lock(mutex_);
    if (handle < kFirstHandle || handle >= kMaxHandles) return -1;
    const int fd = fds_[handle];
    fds_[handle] = -1;
    // Moving the save out empties the slot, so a reused handle starts without a save; for a plain
    // handle, `save` becomes null.
    save = std::move(saves_[handle]);
    return fd;
}

}  // namespace kernel
