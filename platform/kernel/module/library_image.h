// The file of a module loaded at run time, while it is loaded: the shared
// object opened with dlopen, and the file itself, kept open so that it is
// known by device and inode and its name (/proc/self/fd/N) stays its own.
#pragma once

#include <cstdint>
#include <string>

namespace kernel {

class LibraryImage {
public:
    // Takes over the dlopen handle and the open file.
    LibraryImage(void* handle, int fd, std::string host_path, std::uint64_t device,
                 std::uint64_t inode);
    // Unloads the shared object (dlclose) and closes the file.
    ~LibraryImage();
    LibraryImage(const LibraryImage&) = delete;
    LibraryImage& operator=(const LibraryImage&) = delete;

    void* handle() const { return handle_; }
    const std::string& host_path() const { return host_path_; }
    std::uint64_t device() const { return device_; }
    std::uint64_t inode() const { return inode_; }

private:
    void* handle_;
    int fd_;
    std::string host_path_;
    std::uint64_t device_;
    std::uint64_t inode_;
};

}  // namespace kernel
