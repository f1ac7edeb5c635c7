// A disk that fails on purpose: installed into the platform's system-call
// table for the life of a DiskFault, it fails writes, flushes or renames the
// way a full disk, a failing one or a file-size limit does.
#pragma once

#include <ostream>
#include <string>

#include "platform/kernel/io/system_calls.h"

namespace test {

enum class Fault {
    kNoSpace,      // every write fails with ENOSPC
    kIoError,      // every write fails with EIO
    kTooLarge,     // every write fails with EFBIG (a file-size limit)
    kShortWrite,   // the first write takes half its bytes, later ones take none
    kFlushFails,   // fsync fails with EIO
    kRenameFails,  // rename fails with EIO
};

// The fault's name, for test names and messages.
std::string fault_name(Fault fault);
// For test names and messages.
inline void PrintTo(Fault fault, std::ostream* out) {
    *out << fault_name(fault);
}
// The host error number a program sees for the fault.
int fault_errno(Fault fault);

class DiskFault {
public:
    explicit DiskFault(Fault fault);
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;

    // How many calls this fault failed (or cut short) so far.
    int injected() const;
    // All faults injected by every DiskFault of this process.
    static int total();

private:
    kernel::SystemCallsOverride override_;
};

}  // namespace test
