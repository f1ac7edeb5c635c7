#include "platform/kernel/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/kernel/io/system_calls.h"

namespace kernel {

namespace {

// The file a symbolic link at `path` leads to, or `path` itself.
std::string followed(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name in `folder` that is not in use yet.
std::string temp_name(const std::string& folder, int attempt) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char tail[24];
    std::snprintf(tail, sizeof tail, ".~%08llx%d.tmp",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFu), attempt % 10);
    return (folder == "/" ? "" : folder) + "/" + tail;
}

// True when the user may write the existing file: its permission allows it,
// and for the superuser (whom no permission stops) it is not read-only for all.
bool may_write(const std::string& path, const struct stat& st) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
    return ::geteuid() != 0 || (st.st_mode & 0222) != 0;
}

// Makes the folder's entry of a renamed file last (as far as the host allows).
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::~AtomicFile() {
    abandon();
}

int AtomicFile::begin(const std::string& path, int access, mode_t new_mode, mode_t force_mode,
                      bool durable) {
    abandon();
    error_ = 0;
    durable_ = durable;
    final_path_ = followed(path);
    struct stat old {};
    const bool exists = ::stat(final_path_.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) return EISDIR;
        if (!may_write(final_path_, old)) return EACCES;
        if (!S_ISREG(old.st_mode)) {
            fd_ = system_calls().open(final_path_.c_str(),
                                      access | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
            if (fd_ < 0) return errno;
            const int flags = ::fcntl(fd_, F_GETFL);
            if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
            return 0;
        }
    }
    const std::string folder = folder_of(final_path_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_path_ = temp_name(folder, attempt);
        fd_ = system_calls().open(temp_path_.c_str(),
                                  access | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                                  exists ? 0600 : new_mode);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int err = errno;
        temp_path_.clear();
        return err;
    }
    if (exists) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
                // Another owner cannot be kept by an ordinary user: the file becomes ours.
            }
        }
        ::fchmod(fd_, old.st_mode & 07777);
    }
    if (force_mode != 0) ::fchmod(fd_, force_mode);
    return 0;
}

void AtomicFile::fail(int host_errno) {
    if (error_ == 0) error_ = host_errno != 0 ? host_errno : EIO;
}

int AtomicFile::commit() {
    if (fd_ < 0) return error_ != 0 ? error_ : EBADF;
    int err = error_;
    if (err == 0 && durable_ && !temp_path_.empty() && system_calls().fsync(fd_) != 0) err = errno;
    if (system_calls().close(fd_) != 0 && err == 0) err = errno;
    fd_ = -1;
    if (temp_path_.empty()) return err;  // written in place
    if (err == 0 && system_calls().rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(temp_path_.c_str());
    } else if (durable_) {
        sync_folder(folder_of(final_path_));
    }
    temp_path_.clear();
    return err;
}

void AtomicFile::abandon() {
    if (fd_ >= 0) system_calls().close(fd_);
    fd_ = -1;
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
    temp_path_.clear();
}

}  // namespace kernel
