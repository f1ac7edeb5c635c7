/*
 * Records a stat reading as a HostStamp and compares later readings field by field, nanoseconds
 * included. settled_before decides whether a reading lies far enough back to be cached.
 */
#include "platform/kernel/io/host_stamp.h"

namespace kernel {

namespace {

constexpr time_t kCoarsestStamp = 2;

bool same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

HostStamp HostStamp::of(const struct stat& st) {
    return HostStamp{st.st_dev, st.st_ino, st.st_size, st.st_ctim, st.st_mtim};
}

bool HostStamp::matches(const struct stat& st) const {
    return device == st.st_dev && inode == st.st_ino && size == st.st_size &&
           same(changed, st.st_ctim) && same(modified, st.st_mtim);
}

timespec coarse_now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return t;
}

bool settled_before(const struct stat& st, const timespec& started) {
    // Moves the start back two seconds: for a reading started at 100.5 s, both times must lie
    // before 98.5 s.
    const timespec settled{started.tv_sec - kCoarsestStamp, started.tv_nsec};
    return before(st.st_ctim, settled) && before(st.st_mtim, settled);
}

}  // namespace kernel
