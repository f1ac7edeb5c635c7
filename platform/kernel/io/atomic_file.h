// Saving a host file whole or not at all: the new content goes to a temporary
// file in the same folder, which is flushed to the disk and renamed over the
// old file only when every write succeeded. Until then, and after any
// failure, the old file stays exactly as it was.
#pragma once

#include <sys/types.h>

#include <string>

#pragma GCC visibility push(default)

namespace kernel {

class AtomicFile {
public:
    AtomicFile() = default;
    // Abandons a save that was not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts saving `path` (a host path; a symbolic link is followed, so the
    // file it points to is the one replaced). The temporary file is opened
    // with `access` (O_WRONLY or O_RDWR) and gets the old file's mode, owner
    // and group, or `new_mode` (less the umask) for a new file; a nonzero
    // `force_mode` is given to it in either case. `durable` flushes it to the
    // disk before the rename. Answers 0, or the host error: EACCES when the
    // existing file is not writable for this user, or read-only for everyone
    // (which the superuser respects too; it is never replaced then), EISDIR for a directory, or why
    // the temporary file could not be made. A name that is not a regular file (a device) is opened
    // and truncated in place instead, as there is nothing to rename over.
    int begin(const std::string& path, int access, mode_t new_mode, mode_t force_mode = 0,
              bool durable = true);

    // The descriptor to write to (-1 before begin or after the end).
    int fd() const { return fd_; }
    // Notes a failed write (the first error is kept); commit() then fails.
    void fail(int host_errno);
    // The first failure noted, or 0.
    int error() const { return error_; }

    // Flushes, closes and renames the temporary file over the old one.
    // Answers 0, or the host error of the first failure (of a write noted
    // with fail(), the flush, the close or the rename); the temporary file is
    // then removed and the old file untouched.
    int commit();
    // Closes and removes the temporary file; the old file stays as it was.
    void abandon();

private:
    std::string final_path_;
    std::string temp_path_;  // empty when written in place
    int fd_ = -1;
    int error_ = 0;
    bool durable_ = true;
};

}  // namespace kernel

#pragma GCC visibility pop
