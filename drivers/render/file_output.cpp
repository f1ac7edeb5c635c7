/*
 * Writes a document into a temporary dot-file in its target folder and gives it a final name only
 * at commit. open creates that file exclusively, and write appends through write_fully. commit
 * flushes and closes the file once, then either renames it over the final name or links it beside
 * any existing file. discard, and the destructor through it, closes and unlinks whatever was not
 * committed. Once fail records an error, later writes and commits fail.
 */
#include "drivers/render/file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/kernel/io/system_calls.h"

namespace print_render {

FileOutput::~FileOutput() {
    discard();
}

bool FileOutput::open(const std::string& folder) {
    std::random_device random;
    // O_EXCL turns a name clash into EEXIST, and only that leads to another random name; after 100
    // clashes or any other error, open fails.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = folder + "/.print-" + std::to_string(random() % 1000000000u) + ".tmp";
        int fd = kernel::system_calls().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                             0644);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = path;
            return true;
        }
        if (errno != EEXIST) break;
    }
    fail(errno);
    return false;
}

bool FileOutput::write(const unsigned char* data, std::size_t size) {
    if (fd_ < 0 || error()) {
        fail(EBADF);
        return false;
    }
    if (kernel::write_fully(fd_, data, size) != size) {
        fail(errno);
        return false;
    }
    return true;
}

bool FileOutput::flush_and_close() {
    if (closed_) return true;
    if (fd_ < 0 || error()) return false;
    bool ok = kernel::system_calls().fsync(fd_) == 0;
    if (!ok) fail(errno);
    // close runs even when fsync failed, so the descriptor is released either way; fail keeps only
    // the first error.
    if (kernel::system_calls().close(fd_) != 0 && ok) {
        ok = false;
        fail(errno);
    }
    fd_ = -1;
    // closed_ is set only on success, so a second commit after one refused for an existing name
    // skips the flush and close.
    closed_ = ok;
    return ok;
}

bool FileOutput::commit(const std::string& path, bool replace) {
    if (!flush_and_close()) return false;
    if (replace) {
        if (kernel::system_calls().rename(temporary_.c_str(), path.c_str()) != 0) {
            fail(errno);
            return false;
        }
    } else {
        // A link is made only where no file of that name exists.
        if (::link(temporary_.c_str(), path.c_str()) != 0) {
            // EEXIST is kept out of error() so the caller can retry with another name.
            if (errno != EEXIST) fail(errno);
            return false;
        }
        ::unlink(temporary_.c_str());
    }
    // Clearing the path keeps discard from deleting the committed file.
    temporary_.clear();
    return true;
}

void FileOutput::discard() {
    if (fd_ >= 0) kernel::system_calls().close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace print_render
