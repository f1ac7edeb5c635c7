// What a cache keeps of a host file or folder to tell that it is unchanged:
// its identity, size and change and modification times. A reading may be kept
// only when both times lie further back than the coarsest time stamp a host
// file system keeps (two seconds) from the moment the reading began; a change
// made within the same stamp would otherwise go unseen.
#pragma once

#include <sys/stat.h>

#include <ctime>

namespace kernel {

struct HostStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    timespec modified{};

    static HostStamp of(const struct stat& st);
    // True when `st` describes the same file or folder, unchanged.
    bool matches(const struct stat& st) const;
};

// The coarse wall clock, read when a reading begins.
timespec coarse_now();

// True when a reading begun at `started` of what `st` describes may be kept.
bool settled_before(const struct stat& st, const timespec& started);

}  // namespace kernel
