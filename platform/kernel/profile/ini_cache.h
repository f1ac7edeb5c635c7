// Profiles as last read, kept per process so that a program asking for many
// values of an unchanged profile reads the file once. A kept reading is
// answered only while the file is the same file (device and inode) with the
// same size, change and modification times; it is kept only when those times
// are older than the moment the reading began by more than the coarsest stamp
// a file system keeps (two seconds), so that a change within the same stamp
// is never missed.
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/profile/ini_file.h"

namespace kernel {

// The profile at `path` as it stands (an empty one when it is missing or
// unreadable), for reading.
std::shared_ptr<const IniFile> read_profile(const std::string& path);

}  // namespace kernel
