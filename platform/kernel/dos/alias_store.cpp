#include "platform/kernel/dos/alias_store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/kernel/io/atomic_file.h"
#include "platform/kernel/io/folder_lock.h"
#include "platform/kernel/io/system_calls.h"
#include "platform/kernel/profile/windows_directory.h"

namespace kernel {

namespace {

// One folder's record: its last known path and its aliases.
struct Record {
    std::string path;
    AliasStore::Aliases aliases;
};
// By device and inode of the folder.
using Store = std::map<std::pair<dev_t, ino_t>, Record>;

// The identity of the store's file when it was last read.
struct Stamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Stamp& o) const {
        return exists == o.exists && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct Cache {
    std::mutex mutex;
    bool valid = false;
    std::string path;
    Stamp stamp;
    Store store;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

std::string store_path() {
    return windows_directory() + "/" + AliasStore::kFileName;
}

// False for a test process that names no Windows directory of its own: it
// keeps its aliases to itself, so that tests never write into the settings
// of the user who runs them.
bool persistent() {
    const char* windir = std::getenv("KY_WINDIR");
    if (windir != nullptr && *windir != '\0') return true;
    const char* test = std::getenv("KY_TEST");
    return test == nullptr || *test == '\0' || std::string_view(test) == "0";
}

Stamp stamp_of(const std::string& path) {
    Stamp stamp;
    if (path.empty()) return stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    return stamp;
}

// Host names and paths may hold any byte: blanks, control characters and
// '%' are written as %XX so that a line splits at its blanks.
std::string escape(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c <= 0x20 || c == '%' || c == 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int hi = hex_digit(text[i + 1]);
        const int lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return !out.empty();
}

// The store's text: "F device inode path" starts a folder, "A ALIAS name"
// gives one of its aliases. Lines that do not read so are skipped.
Store parse(const std::string& text) {
    Store store;
    Record* current = nullptr;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, a, b;
        if (!(fields >> kind >> a >> b)) continue;
        if (kind == "F") {
            std::string path, path_text;
            char* end_a = nullptr;
            char* end_b = nullptr;
            const unsigned long long device = std::strtoull(a.c_str(), &end_a, 10);
            const unsigned long long inode = std::strtoull(b.c_str(), &end_b, 10);
            if (!(fields >> path_text) || !unescape(path_text, path) || *end_a != '\0' ||
                *end_b != '\0') {
                current = nullptr;
                continue;
            }
            const auto key = std::make_pair(static_cast<dev_t>(device), static_cast<ino_t>(inode));
            current = &store[key];
            current->path = path;
        } else if (kind == "A" && current != nullptr) {
            std::string host;
            if (unescape(b, host)) current->aliases[host] = a;
        }
    }
    return store;
}

std::string format(const Store& store) {
    std::string out;
    for (const auto& [key, record] : store) {
        out += "F " + std::to_string(key.first) + " " + std::to_string(key.second) + " " +
               escape(record.path) + "\n";
        for (const auto& [host, alias] : record.aliases)
            out += "A " + alias + " " + escape(host) + "\n";
    }
    return out;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The store as it stands (the cache's lock held).
const Store& current_store(Cache& c) {
    const std::string path = persistent() ? store_path() : std::string();
    const Stamp stamp = stamp_of(path);
    if (!c.valid || c.path != path || !(c.stamp == stamp)) {
        c.store = stamp.exists ? parse(read_text(path)) : Store{};
        c.path = path;
        c.stamp = stamp;
        c.valid = true;
    }
    return c.store;
}

// True when the folder at `path` is still the one recorded under `key`.
bool still_there(const std::pair<dev_t, ino_t>& key, const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == key.first &&
           st.st_ino == key.second;
}

bool write_store(const std::string& path, const Store& store) {
    AtomicFile file;
    if (file.begin(path, O_WRONLY, 0600, 0600, false) != 0) return false;
    const std::string text = format(store);
    if (write_fully(file.fd(), text.data(), text.size()) != text.size()) file.fail(errno);
    return file.commit() == 0;
}

}  // namespace

AliasStore::Aliases AliasStore::kept(const Folder& folder) {
    Cache& c = cache();
    std::lock_guard guard(c.mutex);
    const Store& store = current_store(c);
    const auto it = store.find({folder.device, folder.inode});
    return it == store.end() ? Aliases{} : it->second.aliases;
}

AliasStore::Aliases AliasStore::change(const Folder& folder,
                                       const std::function<Aliases(const Aliases&)>& decide) {
    Cache& c = cache();
    std::lock_guard guard(c.mutex);
    const std::string dir = persistent() ? ensure_windows_directory() : std::string();
    const std::string path = store_path();
    std::optional<FolderLock> lock;
    if (!dir.empty()) {
        lock.emplace(path);
        c.valid = false;  // read it afresh under the lock
    }
    Store store = current_store(c);
    const auto key = std::make_pair(folder.device, folder.inode);
    Aliases now = decide(store.count(key) ? store[key].aliases : Aliases{});
    if (now.empty()) {
        store.erase(key);
    } else {
        store[key] = Record{folder.path, now};
    }
    for (auto it = store.begin(); it != store.end();) {
        if (it->first != key && !still_there(it->first, it->second.path)) {
            it = store.erase(it);
        } else {
            ++it;
        }
    }
    if (!dir.empty() && write_store(path, store)) {
        c.stamp = stamp_of(path);
    }
    // Written or not, this process goes on with the new names.
    c.store = std::move(store);
    c.valid = true;
    return now;
}

}  // namespace kernel
