/*
 * Keeps up to kMostFiles parsed profiles per process in one mutex-guarded map keyed by path, each
 * with the file stamp it was read under. read_profile answers a kept reading while the stamp still
 * matches. Otherwise it parses afresh, outside the lock, and keeps the new reading only when the
 * file settled before the read began and is still the same inode.
 */
#include "platform/kernel/profile/ini_cache.h"

#include "platform/kernel/io/host_stamp.h"

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <mutex>

namespace kernel {

namespace {

constexpr std::size_t kMostFiles = 16;

struct Kept {
    HostStamp stamp;
    std::shared_ptr<const IniFile> file;
};

struct Cache {
    std::mutex mutex;
    std::map<std::string, Kept> files;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

std::shared_ptr<const IniFile> read_profile(const std::string& path) {
    Cache& c = cache();
    struct stat st {};
    // A file that cannot be stat'ed is parsed each time and never kept.
    if (::stat(path.c_str(), &st) != 0) return std::make_shared<IniFile>(IniFile::load(path));
    {
        std::lock_guard guard(c.mutex);
        const auto it = c.files.find(path);
        if (it != c.files.end() && it->second.stamp.matches(st)) return it->second.file;
    }
    const timespec started = coarse_now();
    auto file = std::make_shared<const IniFile>(IniFile::load(path));
    struct stat after {};
    std::lock_guard guard(c.mutex);
    if (::stat(path.c_str(), &after) != 0 || !settled_before(after, started) ||
        after.st_ino != st.st_ino) {
        c.files.erase(path);
        return file;
    }
    // When full, the entry with the smallest path is dropped, not the oldest one.
    if (c.files.size() >= kMostFiles && !c.files.count(path)) c.files.erase(c.files.begin());
    c.files[path] = Kept{HostStamp::of(after), file};
    return file;
}

}  // namespace kernel
