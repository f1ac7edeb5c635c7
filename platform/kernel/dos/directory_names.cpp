#include "platform/kernel/dos/directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "platform/kernel/dos/dos_name.h"
#include "platform/kernel/dos/file_error.h"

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

std::optional<DirectoryNames> DirectoryNames::read(const std::string& host_dir, int& error) {
    DIR* dir = opendir(host_dir.c_str());
    if (!dir) {
        error = file_errno_from_host(errno);
        return std::nullopt;
    }
    DirCloser closer{dir};
    const int dir_fd = dirfd(dir);
    DirectoryNames names;
    while (dirent* d = readdir(dir)) {
        const std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        Entry entry;
        entry.host_name = name;
        entry.hidden = name.front() == '.';
        struct stat st {};
        if (fstatat(dir_fd, d->d_name, &st, 0) == 0) {
            entry.is_directory = S_ISDIR(st.st_mode);
            entry.size = static_cast<std::uint64_t>(st.st_size);
            entry.modified = st.st_mtime;
            entry.read_only = faccessat(dir_fd, d->d_name, W_OK, AT_EACCESS) != 0;
        } else if (d->d_type == DT_DIR) {
            entry.is_directory = true;
        }
        names.entries_.push_back(std::move(entry));
    }
    std::sort(names.entries_.begin(), names.entries_.end(),
              [](const Entry& a, const Entry& b) { return a.host_name < b.host_name; });

    std::set<std::string> taken;
    std::vector<Entry*> need_alias;
    for (Entry& entry : names.entries_) {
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
    return names;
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
