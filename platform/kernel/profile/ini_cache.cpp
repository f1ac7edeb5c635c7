#include "platform/kernel/profile/ini_cache.h"

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <mutex>

namespace kernel {

namespace {

constexpr std::size_t kMostFiles = 16;
constexpr time_t kCoarsestStamp = 2;

struct Kept {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    timespec modified{};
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

bool same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool same_file(const Kept& k, const struct stat& st) {
    return k.device == st.st_dev && k.inode == st.st_ino && k.size == st.st_size &&
           same(k.changed, st.st_ctim) && same(k.modified, st.st_mtim);
}

}  // namespace

std::shared_ptr<const IniFile> read_profile(const std::string& path) {
    Cache& c = cache();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::make_shared<IniFile>(IniFile::load(path));
    {
        std::lock_guard guard(c.mutex);
        const auto it = c.files.find(path);
        if (it != c.files.end() && same_file(it->second, st)) return it->second.file;
    }
    timespec started{};
    clock_gettime(CLOCK_REALTIME_COARSE, &started);
    auto file = std::make_shared<const IniFile>(IniFile::load(path));
    struct stat after {};
    const timespec settled{started.tv_sec - kCoarsestStamp, started.tv_nsec};
    std::lock_guard guard(c.mutex);
    if (::stat(path.c_str(), &after) != 0 || !before(after.st_ctim, settled) ||
        !before(after.st_mtim, settled) || after.st_ino != st.st_ino) {
        c.files.erase(path);
        return file;
    }
    if (c.files.size() >= kMostFiles && !c.files.count(path)) c.files.erase(c.files.begin());
    c.files[path] =
        Kept{after.st_dev, after.st_ino, after.st_size, after.st_ctim, after.st_mtim, file};
    return file;
}

}  // namespace kernel
