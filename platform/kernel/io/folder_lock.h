// An exclusive lock (flock) on the folder of a file, held while the file is
// read, changed and rewritten, so that two programs changing the same file do
// not lose each other's change. Readers take no lock: a rewrite replaces the
// file whole.
#pragma once

#include <string>

namespace kernel {

class FolderLock {
public:
    // Locks the folder holding `file_path`, waiting for other holders. When
    // the folder cannot be opened, nothing is locked.
    explicit FolderLock(const std::string& file_path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace kernel
