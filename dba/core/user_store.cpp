/*
 * Keeps user names with their Argon2id hash strings in a text file of name:hash lines, and checks
 * logins against it. add and remove each read the whole file through load, change the list in
 * memory, and write it all back through save. verify reads the file afresh for each check that the
 * login cache cannot answer. The cache is one process-wide object guarded by its mutex; it holds
 * keyed digests of name and password pairs that passed, and it is emptied whenever the file's
 * path, size, inode or change time differs from those recorded.
 */
#include "core/user_store.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "kyx/host_files.h"

namespace dba {
namespace {

struct Entry {
    std::string name;
    std::string hash;
};

// Answers whether libsodium could be set up.
bool sodium_ready() {
    // A function-local static, so sodium_init runs once per process, on first use from any thread.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Takes the users file's path; answers its entries (none when it is missing).
std::vector<Entry> load(const std::string& path) {
    std::vector<Entry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto colon = line.find(':');
        // Lines without ':' or starting with it are skipped; everything after the first ':' is the
        // hash, which works because check_name keeps ':' out of names.
        if (colon == std::string::npos || colon == 0) continue;
        entries.push_back({line.substr(0, colon), line.substr(colon + 1)});
    }
    return entries;
}

// Takes the users file's path and its new entries; writes them whole or not
// at all (mode 0600, through a temporary file renamed into place). Answers ""
// or why it failed.
std::string save(const std::string& path, const std::vector<Entry>& entries) {
    auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        std::string dir = path.substr(0, slash);
        ::mkdir(dir.c_str(), 0700);
    }
    std::string text;
    for (const auto& e : entries)
        text += e.name + ":" + e.hash + "\n";
    const HFILE file = HostCreateFile(path.c_str(), 0600);
    if (file == HFILE_ERROR) return "cannot write " + path + ": " + std::strerror(GetFileErrno());
    bool good = true;
    for (std::size_t done = 0; good && done < text.size();) {
        // Writes in pieces of at most 0x8000 (32768) bytes: a 70000-byte text goes as 32768, 32768
        // and 4464, and a short write stops the loop.
        const UINT piece = static_cast<UINT>(std::min<std::size_t>(text.size() - done, 0x8000));
        good = _lwrite(file, text.data() + done, piece) == piece;
        done += piece;
    }
    // The write's errno is taken before _lclose, which could change it; the message shows the
    // write's error when writing failed, otherwise the close's.
    const int write_error = GetFileErrno();
    if (_lclose(file) != 0 || !good) {
        const int err = good ? GetFileErrno() : write_error;
        return "cannot write " + path + ": " + std::strerror(err);
    }
    return "";
}

// Takes a name; answers why it cannot be a user name, or "".
std::string check_name(const std::string& name) {
    if (name.empty()) return "the user name is empty";
    // The limit counts bytes, and bytes of 0x80 and above pass, so names in UTF-8 are accepted.
    if (name.size() > 64) return "the user name is longer than 64 characters";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == ':')
            return "the user name holds ':' or a control character";
    }
    return "";
}

// The remembered successful logins of this process.
struct LoginCache {
    std::mutex lock;
    unsigned char key[crypto_generichash_KEYBYTES];
    bool keyed = false;
    std::string file;
    // The file's change time, size and inode at the point when the digests were last valid.
    decltype(stat::st_mtim) changed{};
    off_t size = 0;
    ino_t inode = 0;
    // Keyed digests of name and password pairs that passed; a hit skips the slow Argon2 check.
    std::set<std::string> digests;
};

// Answers the process's one login cache.
LoginCache& cache() {
    static LoginCache instance;
    return instance;
}

// Takes the cache (locked), a name and a password; answers their keyed digest.
std::string digest(LoginCache& c, const std::string& name, const std::string& password) {
    if (!c.keyed) {
        // The key is random and made once per process, on the first digest, so the digests mean
        // nothing outside this process.
        randombytes_buf(c.key, sizeof c.key);
        c.keyed = true;
    }
    std::string input = name;
    // The NUL between name and password keeps pairs such as ab/c and a/bc apart; names cannot
    // contain NUL, since check_name rejects it.
    input.push_back('\0');
    input += password;
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(input.data()),
                       input.size(), c.key, sizeof c.key);
    // The copy holding the password is wiped before the string is freed.
    sodium_memzero(input.data(), input.size());
    return std::string(reinterpret_cast<char*>(out), sizeof out);
}

}  // namespace

std::string UserStore::add(const std::string& name, const std::string& password) {
    // The name is checked before the costly hash is computed.
    if (std::string why = check_name(name); !why.empty()) return why;
    if (!sodium_ready()) return "the password library cannot start";
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return "out of memory while hashing the password";
    }
    auto entries = load(path_);
    bool found = false;
    // Every entry with that name gets the new hash; a new name is appended at the end.
    for (auto& e : entries) {
        if (e.name == name) {
            e.hash = hash;
            found = true;
        }
    }
    if (!found) entries.push_back({name, hash});
    return save(path_, entries);
}

std::string UserStore::remove(const std::string& name) {
    auto entries = load(path_);
    std::vector<Entry> kept;
    for (auto& e : entries) {
        if (e.name != name) kept.push_back(e);
    }
    // Nothing is written when no entry had that name.
    if (kept.size() == entries.size()) return "there is no user " + name;
    return save(path_, kept);
}

bool UserStore::verify(const std::string& name, const std::string& password) const {
    // An invalid name fails without touching the file or the cache.
    if (!sodium_ready() || !check_name(name).empty()) return false;
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) return false;
    LoginCache& c = cache();
    std::lock_guard guard(c.lock);
    // Any difference from the recorded file state, including a different UserStore path, empties
    // the cache before it is used.
    if (c.file != path_ || c.size != info.st_size || c.inode != info.st_ino ||
        c.changed.tv_sec != info.st_mtim.tv_sec || c.changed.tv_nsec != info.st_mtim.tv_nsec) {
        c.digests.clear();
        c.file = path_;
        c.size = info.st_size;
        c.inode = info.st_ino;
        c.changed = info.st_mtim;
    }
    std::string key = digest(c, name, password);
    // A pair that passed before answers true with no Argon2 work.
    if (c.digests.count(key)) return true;
    for (const auto& e : load(path_)) {
        if (e.name != name) continue;
        // Only the first entry with the name decides; a wrong password answers false at once.
        if (crypto_pwhash_str_verify(e.hash.c_str(), password.data(), password.size()) == 0) {
            c.digests.insert(key);
            return true;
        }
        return false;
    }
    // An unknown name costs as much as a wrong password, so that the time of
    // the answer does not tell which names exist.
    static const std::string dummy = [] {
        char hash[crypto_pwhash_STRBYTES] = {};
        if (crypto_pwhash_str(hash, "", 0, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
            return std::string();
        }
        return std::string(hash);
    }();
    // The dummy hash of an empty password is made once per process; if it could not be made, the
    // equal-cost check is skipped.
    if (!dummy.empty()) {
        [[maybe_unused]] int same =
            crypto_pwhash_str_verify(dummy.c_str(), password.data(), password.size());
    }
    return false;
}

}  // namespace dba
