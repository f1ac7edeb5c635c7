#include "platform/kernel/dos/quick_names.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/kernel/dos/alias_store.h"
#include "platform/kernel/dos/dos_name.h"
#include "platform/kernel/io/host_stamp.h"

namespace kernel {

namespace {

// At most this many case variants are tried before the folder is listed.
constexpr unsigned kMostTries = 8;

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The case variant of `upper` (in capitals) numbered `n`: the bits of n, the
// highest for the first letter, make letters small. Variants in the order of
// their numbers are in byte order.
std::string variant(const std::string& upper, const std::vector<std::size_t>& letters, unsigned n) {
    std::string out = upper;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (n & (1u << (letters.size() - 1 - i))) out[letters[i]] += 'a' - 'A';
    }
    return out;
}

// The number of `name` among the variants of its capitals.
unsigned number_of(std::string_view name, const std::vector<std::size_t>& letters) {
    unsigned n = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        n = (n << 1) | (name[letters[i]] >= 'a' ? 1u : 0u);
    }
    return n;
}

enum class Presence { kPresent, kAbsent, kUnknown };

Presence presence(const std::string& host_dir, const std::string& name, bool* is_directory) {
    const std::string path = host_dir == "/" ? "/" + name : host_dir + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (is_directory) *is_directory = S_ISDIR(st.st_mode);
        return Presence::kPresent;
    }
    if (errno != ENOENT) return Presence::kUnknown;
    // A link to nothing is an entry too, and no directory.
    if (::lstat(path.c_str(), &st) != 0) return Presence::kAbsent;
    if (is_directory) *is_directory = false;
    return Presence::kPresent;
}

// Whether the aliases kept in `host_dir` leave the case variants of `upper`
// to the plain rules: none of them keeps an alias and no alias is `upper`.
bool plain_rules(const std::string& host_dir, const std::string& upper, struct stat& folder) {
    if (::stat(host_dir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return false;
    for (const auto& [host, alias] : AliasStore::kept({host_dir, folder.st_dev, folder.st_ino})) {
        if (alias == upper || equal_ignoring_case(host, upper)) return false;
    }
    return true;
}

// Answers given before, by folder and name: good while the folder has the
// same identity and times as when they were found, and kept only when those
// times were older than the search by more than the coarsest stamp a file
// system keeps (two seconds), so that a change made in the same stamp is
// never missed.
struct Memo {
    HostStamp stamp;
    QuickAnswer answer = QuickAnswer::kUnsettled;
    QuickEntry entry;
};

struct Memos {
    std::mutex mutex;
    std::map<std::string, Memo> answers;
};

Memos& memos() {
    static Memos instance;
    return instance;
}

constexpr std::size_t kMostMemos = 256;
std::optional<Memo> recall(const std::string& key, const struct stat& folder) {
    Memos& m = memos();
    std::lock_guard guard(m.mutex);
    const auto it = m.answers.find(key);
    if (it == m.answers.end()) return std::nullopt;
    const Memo& memo = it->second;
    if (!memo.stamp.matches(folder)) {
        m.answers.erase(it);
        return std::nullopt;
    }
    return memo;
}

void remember(const std::string& key, const struct stat& folder, const timespec& started,
              QuickAnswer answer, const QuickEntry& entry) {
    if (!settled_before(folder, started)) return;
    Memos& m = memos();
    std::lock_guard guard(m.mutex);
    if (m.answers.size() >= kMostMemos) m.answers.clear();
    m.answers[key] = Memo{HostStamp::of(folder), answer, entry};
}

std::vector<std::size_t> letter_places(std::string_view name) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (is_letter(name[i])) places.push_back(i);
    }
    return places;
}

}  // namespace

QuickAnswer quick_find(const std::string& host_dir, std::string_view component, QuickEntry& out) {
    if (!is_83_name(component) || component.find('~') != std::string_view::npos)
        return QuickAnswer::kUnsettled;
    const std::string upper = upper_ascii(component);
    struct stat folder {};
    if (!plain_rules(host_dir, upper, folder)) return QuickAnswer::kUnsettled;
    const std::string key = "F" + host_dir + '\0' + upper;
    if (const auto memo = recall(key, folder)) {
        out = memo->entry;
        return memo->answer;
    }
    const timespec started = coarse_now();
    const std::vector<std::size_t> letters = letter_places(upper);
    const unsigned variants = letters.size() < 32 ? 1u << letters.size() : ~0u;
    for (unsigned n = 0; n < variants; ++n) {
        if (n >= kMostTries) return QuickAnswer::kUnsettled;
        const std::string name = variant(upper, letters, n);
        bool is_directory = false;
        switch (presence(host_dir, name, &is_directory)) {
            case Presence::kPresent:
                out = QuickEntry{name, upper, is_directory};
                remember(key, folder, started, QuickAnswer::kFound, out);
                return QuickAnswer::kFound;
            case Presence::kUnknown:
                return QuickAnswer::kUnsettled;
            case Presence::kAbsent:
                break;
        }
    }
    remember(key, folder, started, QuickAnswer::kMissing, QuickEntry{});
    return QuickAnswer::kMissing;
}

QuickAnswer quick_dos_name(const std::string& host_dir, std::string_view host_name,
                           std::string& dos_name) {
    if (!is_83_name(host_name)) return QuickAnswer::kUnsettled;
    const std::string upper = upper_ascii(host_name);
    const std::vector<std::size_t> letters = letter_places(upper);
    const unsigned own = number_of(host_name, letters);
    if (own >= kMostTries) return QuickAnswer::kUnsettled;
    struct stat folder {};
    if (!plain_rules(host_dir, upper, folder)) return QuickAnswer::kUnsettled;
    const std::string key = "H" + host_dir + '\0' + std::string(host_name);
    if (const auto memo = recall(key, folder)) {
        if (memo->answer == QuickAnswer::kFound) dos_name = upper;
        return memo->answer;
    }
    const timespec started = coarse_now();
    switch (presence(host_dir, std::string(host_name), nullptr)) {
        case Presence::kPresent:
            break;
        case Presence::kAbsent:
            remember(key, folder, started, QuickAnswer::kMissing, QuickEntry{});
            return QuickAnswer::kMissing;
        case Presence::kUnknown:
            return QuickAnswer::kUnsettled;
    }
    for (unsigned n = 0; n < own; ++n) {
        if (presence(host_dir, variant(upper, letters, n), nullptr) != Presence::kAbsent)
            return QuickAnswer::kUnsettled;
    }
    remember(key, folder, started, QuickAnswer::kFound, QuickEntry{});
    dos_name = upper;
    return QuickAnswer::kFound;
}

}  // namespace kernel
