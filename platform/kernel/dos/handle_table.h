// The DOS file handles of this process: small numbers standing for host file
// descriptors. Handles 0 to 4 are the DOS standard devices and are never
// handed out; files get 5 and up, at most kMaxHandles - 5 at once. A handle of
// a created file also holds its save (AtomicFile), which its close commits.
#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "platform/kernel/io/atomic_file.h"

#pragma GCC visibility push(default)

namespace kernel {

class HandleTable {
public:
    static constexpr int kFirstHandle = 5;
    static constexpr int kMaxHandles = 128;

    // The table of this process.
    static HandleTable& instance();

    // Takes the host descriptor `fd` under the lowest free handle. Answers the
    // handle, or -1 when every handle is in use (the descriptor is then left
    // open for the caller to close).
    int add(int fd);
    // Takes a save in progress under the lowest free handle (its descriptor
    // is the handle's). Answers the handle, or -1 when every handle is in use
    // (the save is then abandoned).
    int add_save(std::unique_ptr<AtomicFile> save);
    // Notes a failed write on the handle's save, if it has one.
    void fail_save(int handle, int host_errno);
    // The host descriptor of `handle`, or -1 when it is not open.
    int fd(int handle) const;
    // Frees `handle`; answers its host descriptor, or -1 when it was not
    // open. Its save, if any, goes to `save` (which then owns the
    // descriptor); otherwise the caller closes the descriptor.
    int remove(int handle, std::unique_ptr<AtomicFile>& save);

private:
    HandleTable();
    mutable std::mutex mutex_;
    std::array<int, kMaxHandles> fds_;
    std::array<std::unique_ptr<AtomicFile>, kMaxHandles> saves_;
};

}  // namespace kernel

#pragma GCC visibility pop
