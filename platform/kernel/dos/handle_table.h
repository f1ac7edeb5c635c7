// The DOS file handles of this process: small numbers standing for host file
// descriptors. Handles 0 to 4 are the DOS standard devices and are never
// handed out; files get 5 and up, at most kMaxHandles - 5 at once.
#pragma once

#include <array>
#include <mutex>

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
    // The host descriptor of `handle`, or -1 when it is not open.
    int fd(int handle) const;
    // Frees `handle`; answers its host descriptor (which the caller closes),
    // or -1 when it was not open.
    int remove(int handle);

private:
    HandleTable();
    mutable std::mutex mutex_;
    std::array<int, kMaxHandles> fds_;
};

}  // namespace kernel
