#include "platform/kernel/dos/listing_cache.h"

#include <map>
#include <mutex>

namespace kernel {

namespace {

constexpr std::size_t kMostFolders = 32;
// The coarsest time stamps of a host file system, in seconds.
constexpr time_t kCoarsestStamp = 2;

struct Kept {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    timespec modified{};
    AliasStore::Aliases aliases;
    std::shared_ptr<const DirectoryNames> names;
    unsigned long long used = 0;
};

struct Cache {
    std::mutex mutex;
    std::map<std::string, Kept> folders;
    unsigned long long clock = 0;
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

}  // namespace

std::shared_ptr<const DirectoryNames> ListingCache::find(const std::string& host_dir,
                                                         const struct stat& folder,
                                                         const AliasStore::Aliases& kept) {
    Cache& c = cache();
    std::lock_guard guard(c.mutex);
    const auto it = c.folders.find(host_dir);
    if (it == c.folders.end()) return nullptr;
    Kept& k = it->second;
    if (k.device != folder.st_dev || k.inode != folder.st_ino || !same(k.changed, folder.st_ctim) ||
        !same(k.modified, folder.st_mtim) || k.aliases != kept) {
        c.folders.erase(it);
        return nullptr;
    }
    k.used = ++c.clock;
    return k.names;
}

void ListingCache::keep(const std::string& host_dir, const struct stat& folder,
                        const timespec& started, const AliasStore::Aliases& kept,
                        std::shared_ptr<const DirectoryNames> names) {
    Cache& c = cache();
    std::lock_guard guard(c.mutex);
    const timespec settled{started.tv_sec - kCoarsestStamp, started.tv_nsec};
    if (!before(folder.st_ctim, settled) || !before(folder.st_mtim, settled)) {
        c.folders.erase(host_dir);
        return;
    }
    if (c.folders.size() >= kMostFolders && !c.folders.count(host_dir)) {
        auto oldest = c.folders.begin();
        for (auto it = c.folders.begin(); it != c.folders.end(); ++it) {
            if (it->second.used < oldest->second.used) oldest = it;
        }
        c.folders.erase(oldest);
    }
    c.folders[host_dir] = Kept{folder.st_dev, folder.st_ino,    folder.st_ctim, folder.st_mtim,
                               kept,          std::move(names), ++c.clock};
}

timespec ListingCache::now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return t;
}

}  // namespace kernel
