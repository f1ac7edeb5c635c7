#include "platform/kernel/dos/directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "platform/kernel/dos/alias_store.h"
#include "platform/kernel/dos/dos_name.h"
#include "platform/kernel/dos/file_error.h"
#include "platform/kernel/dos/listing_cache.h"

namespace kernel {

namespace {

// Closes a directory stream when it goes out of scope.
struct DirCloser {
    DIR* dir;
    ~DirCloser() {
        if (dir) closedir(dir);
    }
};

}  // namespace

bool DirectoryNames::list(const std::string& host_dir, Details details, int& error,
                          struct stat& folder) {
    DIR* dir = opendir(host_dir.c_str());
    if (!dir) {
        error = file_errno_from_host(errno);
        return false;
    }
    DirCloser closer{dir};
    const int dir_fd = dirfd(dir);
    entries_.clear();
    while (dirent* d = readdir(dir)) {
        const std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        Entry entry;
        entry.host_name = name;
        entry.hidden = name.front() == '.';
        // The kind of entry comes with its name, but for links (followed) and
        // file systems that do not say.
        const bool need_status =
            details == Details::kAttributes || d->d_type == DT_LNK || d->d_type == DT_UNKNOWN;
        struct stat st {};
        if (need_status && fstatat(dir_fd, d->d_name, &st, 0) == 0) {
            entry.is_directory = S_ISDIR(st.st_mode);
            if (details == Details::kAttributes) {
                entry.size = static_cast<std::uint64_t>(st.st_size);
                entry.modified = st.st_mtime;
                entry.read_only = faccessat(dir_fd, d->d_name, W_OK, AT_EACCESS) != 0;
            }
        } else {
            entry.is_directory = d->d_type == DT_DIR;
        }
        entries_.push_back(std::move(entry));
    }
    // The folder's status after its entries: a change made meanwhile shows in its times.
    if (fstat(dir_fd, &folder) != 0) {
        error = file_errno_from_host(errno);
        return false;
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.host_name < b.host_name; });
    return true;
}

std::shared_ptr<const DirectoryNames> DirectoryNames::read(const std::string& host_dir, int& error,
                                                           Details details) {
    if (details == Details::kNames) {
        struct stat now {};
        if (::stat(host_dir.c_str(), &now) == 0) {
            const AliasStore::Folder folder{host_dir, now.st_dev, now.st_ino};
            if (auto kept = ListingCache::find(host_dir, now, AliasStore::kept(folder)))
                return kept;
        }
    }
    const timespec started = ListingCache::now();
    auto names = std::make_shared<DirectoryNames>();
    struct stat folder_info {};
    if (!names->list(host_dir, details, error, folder_info)) return nullptr;
    // The aliases given before stay; only names that have none get one, and
    // the store learns of them (and forgets the names that are gone). The
    // change is decided under the store's lock from the folder as it then
    // stands, so that two programs naming new files at once agree.
    const AliasStore::Folder folder{host_dir, folder_info.st_dev, folder_info.st_ino};
    AliasStore::Aliases kept = AliasStore::kept(folder);
    if (names->assign(kept) != kept) {
        kept = AliasStore::change(folder, [&](const AliasStore::Aliases& fresh) {
            int ignored = 0;
            struct stat again {};
            if (names->list(host_dir, details, ignored, again)) folder_info = again;
            return names->assign(fresh);
        });
    }
    if (details == Details::kNames) ListingCache::keep(host_dir, folder_info, started, kept, names);
    return names;
}

AliasStore::Aliases DirectoryNames::assign(const AliasStore::Aliases& kept) {
    std::set<std::string> taken;
    for (Entry& entry : entries_)
        entry.dos_name.clear();
    // First the aliases already given, so that no new name takes one.
    for (Entry& entry : entries_) {
        const auto it = kept.find(entry.host_name);
        // A damaged store may hold anything: only a valid 8.3 name in capitals is kept.
        if (it != kept.end() && is_83_name(it->second) && it->second == upper_ascii(it->second) &&
            taken.insert(it->second).second)
            entry.dos_name = it->second;
    }
    std::vector<Entry*> need_alias;
    for (Entry& entry : entries_) {
        if (!entry.dos_name.empty()) continue;
        if (is_83_name(entry.host_name)) {
            std::string upper = upper_ascii(entry.host_name);
            if (taken.insert(upper).second) {
                entry.dos_name = std::move(upper);
                continue;
            }
        }
        need_alias.push_back(&entry);
    }
    // Entries sharing their plain alias give way to hashed ones.
    std::map<std::string, int> plain_users;
    for (Entry* entry : need_alias)
        ++plain_users[make_alias(alias_parts(entry->host_name), 1)];
    std::vector<Entry*> hashed;
    for (Entry* entry : need_alias) {
        std::string plain = make_alias(alias_parts(entry->host_name), 1);
        if (plain_users[plain] == 1 && taken.insert(plain).second) {
            entry->dos_name = std::move(plain);
        } else {
            hashed.push_back(entry);
        }
    }
    for (Entry* entry : hashed) {
        const AliasParts parts = hashed_alias_parts(entry->host_name);
        for (unsigned n = 1;; ++n) {
            std::string alias = make_alias(parts, n);
            if (taken.insert(alias).second) {
                entry->dos_name = std::move(alias);
                break;
            }
        }
    }
    AliasStore::Aliases given;
    for (const Entry& entry : entries_) {
        if (entry.dos_name != upper_ascii(entry.host_name)) given[entry.host_name] = entry.dos_name;
    }
    return given;
}

const DirectoryNames::Entry* DirectoryNames::find(std::string_view component) const {
    for (const Entry& entry : entries_) {
        if (equal_ignoring_case(entry.dos_name, component)) return &entry;
    }
    if (const Entry* exact = find_host(component)) return exact;
    for (const Entry& entry : entries_) {
        if (equal_ignoring_case(entry.host_name, component)) return &entry;
    }
    return nullptr;
}

const DirectoryNames::Entry* DirectoryNames::find_host(std::string_view host_name) const {
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), host_name,
        [](const Entry& e, std::string_view name) { return std::string_view(e.host_name) < name; });
    if (it != entries_.end() && it->host_name == host_name) return &*it;
    return nullptr;
}

}  // namespace kernel
