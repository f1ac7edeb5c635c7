/*
 * A process-wide cache mapping each host directory path to its DOS listing, guarded by one mutex.
 * find() answers a kept listing only while the folder's stamp still matches and the aliases are
 * equal, and it drops any entry that fails those checks. keep() stores a listing only when
 * settled_before() accepts the folder's times against the start of the reading, evicting the least
 * recently used entry once 32 folders are kept. Callers take now() before reading the folder and
 * hand that value to keep().
 */
#include "platform/kernel/dos/listing_cache.h"

#include "platform/kernel/io/host_stamp.h"

#include <map>
#include <mutex>

namespace kernel {

namespace {

constexpr std::size_t kMostFolders = 32;

struct Kept {
    HostStamp stamp;
    AliasStore::Aliases aliases;
    std::shared_ptr<const DirectoryNames> names;
    // The value of the cache clock when this entry was last kept or found; the smallest value
    // marks the least recently used entry.
    unsigned long long used = 0;
};

struct Cache {
    std::mutex mutex;
    std::map<std::string, Kept> folders;
    // Advanced on every hit and every keep, so later uses always carry larger numbers.
    unsigned long long clock = 0;
};

Cache& cache() {
    static Cache instance;
    return instance;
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
    // A stale entry is erased here, so it is not compared again on later calls.
    if (!k.stamp.matches(folder) || k.aliases != kept) {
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
    // A listing read too close to the folder's last change is not kept, and any listing kept
    // before for this folder is dropped too.
    if (!settled_before(folder, started)) {
        c.folders.erase(host_dir);
        return;
    }
    // Eviction happens only when the cache is full and the key is new; replacing an existing
    // folder's entry does not grow the map. The scan is linear over at most 32 entries.
    if (c.folders.size() >= kMostFolders && !c.folders.count(host_dir)) {
        auto oldest = c.folders.begin();
        for (auto it = c.folders.begin(); it != c.folders.end(); ++it) {
            if (it->second.used < oldest->second.used) oldest = it;
        }
        c.folders.erase(oldest);
    }
    c.folders[host_dir] = Kept{HostStamp::of(folder), kept, std::move(names), ++c.clock};
}

timespec ListingCache::now() {
    return coarse_now();
}

}  // namespace kernel
