#include "platform/kernel/dos/temp_leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <vector>

#include "platform/kernel/dos/private_temp_files.h"
#include "platform/kernel/dos/temp_directory.h"

namespace kernel {

namespace {

// The names in `directory` that match `pattern`.
std::vector<std::string> matching_names(const std::string& directory, const std::string& pattern) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        if (fnmatch(pattern.c_str(), entry->d_name, FNM_PERIOD) == 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// Deletes `path` when it is old enough, no message names it and nobody holds
// it. The cheap tests come first, so that the exclusive lock (which a program
// taking the file at that moment would be refused) is only tried on a file
// that is left over already.
bool remove_if_left_over(const std::string& path, int grace_seconds,
                         const std::function<bool(const std::string&)>& in_flight) {
    const int fd = open_regular_file(path, true);
    if (fd < 0) return false;
    auto unclaimed = [&] { return !(in_flight && in_flight(path)); };
    bool removed = false;
    struct stat held {
    }, now{};
    if (fstat(fd, &held) == 0 && held.st_mtime + grace_seconds < std::time(nullptr) &&
        unclaimed() && flock(fd, LOCK_EX | LOCK_NB) == 0 && unclaimed() &&
        lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
        removed = remove_private_temp_file(path) == 0;
    }
    close(fd);
    return removed;
}

}  // namespace

int remove_temp_leftovers(const std::string& pattern, int grace_seconds,
                          const std::function<bool(const std::string&)>& in_flight) {
    std::string directory;
    if (private_temp_directory(directory) != 0) return 0;
    int removed = 0;
    for (const std::string& name : matching_names(directory, pattern)) {
        if (remove_if_left_over(directory + "/" + name, grace_seconds, in_flight)) ++removed;
    }
    return removed;
}

}  // namespace kernel
