// Resolution of full DOS paths to host paths, one component at a time.
#pragma once

#include <string>

#include "platform/kernel/dos/dos_path.h"

#pragma GCC visibility push(default)

namespace kernel {

struct ResolvedPath {
    std::string host;     // the host path
    std::string dos;      // the DOS path made of the entries' DOS names
    bool exists = false;  // false only for a missing last component
    bool is_directory = false;
};

// Whether the last component may be missing (for names about to be created).
enum class LastComponent { kMustExist, kMayBeMissing };

// Walks `path` from its drive's root, finding each component among the
// entries of the host directory reached so far (by DOS name, else by exact
// host name, else by host name ignoring case; see DirectoryNames). A missing
// last component is allowed with kMayBeMissing: it is then taken as written
// (for creating it on the host exactly as typed) and must be a plain name
// without wildcards, control characters or any of " < > |, else EINVAL.
// Answers 0, or ENOENT when a component is missing or a non-last component is
// not a directory, or the error of reading a directory.
int resolve_dos_path(const DosPath& path, LastComponent last, ResolvedPath& out);

// full_dos_path() followed by resolve_dos_path().
int resolve_dos_name(std::string_view name, LastComponent last, ResolvedPath& out);

}  // namespace kernel

#pragma GCC visibility pop
