// Whether an open file is a shared object that this process could map: an
// ELF file of this machine's class, byte order and architecture, of the
// shared-object type, whose program headers and the segments they map lie
// wholly inside the file (a truncated file would fault when touched).
#pragma once

#include <cstdint>

#pragma GCC visibility push(default)

namespace kernel {

// Reads the headers of the file `fd` of `size` bytes with pread.
bool is_loadable_shared_object(int fd, std::uint64_t size);

}  // namespace kernel

#pragma GCC visibility pop
