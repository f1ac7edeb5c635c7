// The DBA's claim on a file of the private temporary folder (a request it
// took, a response it reserved): held from when it takes the file until it
// hands it on or deletes it, so that it is no leftover (kyx/temp_files.h).
#pragma once

#include <string>
#include <utility>

#include "kyx/temp_files.h"

namespace dba_app {

class HeldFile {
public:
    HeldFile() = default;
    // Takes over the open descriptor `fd` and holds its file; held() is false
    // when the file is being removed as a leftover.
    explicit HeldFile(int fd) : fd_(HoldTempFileDescriptor(fd)) {}
    // Opens the file of the private temporary folder at `host_path` and holds
    // it; held() is false when it is not such a file.
    static HeldFile hold(const std::string& host_path) {
        HeldFile file;
        file.fd_ = HoldTempFile(host_path.c_str());
        return file;
    }
    ~HeldFile() { ReleaseTempFile(fd_); }
    HeldFile(HeldFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    HeldFile& operator=(HeldFile&& other) noexcept {
        if (this != &other) {
            ReleaseTempFile(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace dba_app
