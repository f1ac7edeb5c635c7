/*
 * Holds the bytes of one result set in a string until they pass the memory limit, then moves them
 * to an unnamed file, writing in 64 KiB pieces. rewind() switches to reading from the start, and
 * the same string then serves as the read buffer that refill() loads from the file. The order is
 * appends, one rewind, then get or read. The first error sticks.
 */
#include "core/row_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dba {
namespace {

constexpr std::size_t kChunk = 64 << 10;

// An unnamed read-write temporary file in `dir`, else in the system's
// temporary folder; -1 when neither can be made.
int open_unnamed(const std::string& dir) {
    // O_TMPFILE makes a file with no name that vanishes when closed. It fails where the file
    // system lacks it, hence the fallbacks.
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    const char* tmp = std::getenv("TMPDIR");
    std::string fallback = (tmp && *tmp) ? tmp : "/tmp";
    fd = ::open(fallback.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string pattern = fallback + "/dbaspoolXXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    // The fallback file is unlinked at once, so it too disappears when its descriptor closes.
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

}  // namespace

RowSpool::RowSpool(std::string dir, std::size_t memory_limit)
    : dir_(std::move(dir)), memory_limit_(memory_limit) {}

RowSpool::~RowSpool() {
    if (fd_ >= 0) ::close(fd_);
}

bool RowSpool::append(std::string_view bytes) {
    if (!error_.empty()) return false;
    buffer_.append(bytes);
    // The first time the buffer exceeds the limit, all of it goes to the new file.
    if (fd_ < 0 && buffer_.size() > memory_limit_) return spill();
    // Once on file, bytes are written each time 64 KiB have gathered.
    if (fd_ >= 0 && buffer_.size() >= kChunk) return flush();
    return true;
}

bool RowSpool::spill() {
    fd_ = open_unnamed(dir_);
    if (fd_ < 0) {
        error_ = std::string("cannot make a spool file: ") + std::strerror(errno);
        return false;
    }
    return flush();
}

bool RowSpool::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = std::string("cannot write the spool file: ") + std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool RowSpool::rewind() {
    // Without a file, reading simply starts at buffer_[0].
    at_ = 0;
    if (!error_.empty()) return false;
    if (fd_ < 0) return true;
    // The last unwritten bytes must reach the file before it is read back from offset 0.
    if (!flush()) return false;
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = std::string("cannot read the spool file: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool RowSpool::refill() {
    if (fd_ < 0 || !error_.empty()) return false;
    // The buffer is reused for reading; everything written was flushed by rewind().
    buffer_.resize(kChunk);
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) error_ = std::string("cannot read the spool file: ") + std::strerror(errno);
    // At the end of the file n is 0, so the buffer empties and false is answered.
    buffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    at_ = 0;
    return n > 0;
}

bool RowSpool::read(char* out, std::size_t size) {
    while (size > 0) {
        // When the data runs out, false is answered with out already partly filled.
        if (at_ >= buffer_.size() && !refill()) return false;
        const std::size_t n = std::min(size, buffer_.size() - at_);
        std::memcpy(out, buffer_.data() + at_, n);
        at_ += n;
        out += n;
        size -= n;
    }
    return true;
}

}  // namespace dba
