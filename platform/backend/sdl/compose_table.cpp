#include "platform/backend/sdl/compose_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/kernel/io/atomic_file.h"
#include "platform/kernel/io/system_calls.h"
#include "platform/kernel/strings/cp1252.h"

namespace backend::x11 {

namespace {

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// The bytes of the quoted string at the start of `s` (escapes as the X
// library reads them: \\ \" and octal or hexadecimal bytes), or nullopt.
std::optional<std::string> quoted(std::string_view s) {
    if (s.empty() || s[0] != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') return out;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= s.size()) return std::nullopt;
        c = s[i];
        if (c >= '0' && c <= '7') {
            int value = 0;
            for (int n = 0; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n, ++i)
                value = value * 8 + (s[i] - '0');
            --i;
            out.push_back(static_cast<char>(value));
        } else if (c == 'x' || c == 'X') {
            int value = 0, n = 0;
            for (; n < 2 && i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]));
                 ++n, ++i) {
                char h = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 1])));
                value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
            }
            if (n == 0) return std::nullopt;
            out.push_back(static_cast<char>(value));
        } else {
            out.push_back(c);  // \\ \" and the rest stand for themselves
        }
    }
    return std::nullopt;
}

// Whether compose line `line` (a sequence) is kept in the cut table.
bool keeps(std::string_view line) {
    // The sequence's keys are <names>; the result follows the first colon
    // outside them.
    bool inside = false;
    std::size_t colon = std::string_view::npos;
    for (std::size_t i = 0; i < line.size() && colon == std::string_view::npos; ++i) {
        if (line[i] == '<') inside = true;
        if (line[i] == '>') inside = false;
        if (line[i] == ':' && !inside) colon = i;
    }
    if (colon == std::string_view::npos) return false;
    std::string_view result = line.substr(colon + 1);
    while (!result.empty() && (result.front() == ' ' || result.front() == '\t'))
        result.remove_prefix(1);
    if (result.empty() || result.front() != '"') return true;  // a keysym alone
    auto bytes = quoted(result);
    if (!bytes) return false;
    // One character that the set holds (not UTF-8, or not in the set: replaced).
    bool replaced = false;
    return kernel::utf8_to_cp1252(*bytes, &replaced).size() == 1 && !replaced;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The second field of the line of X locale table `path` whose first field
// (a trailing colon dropped) is `key`; `reverse` matches the second field
// and answers the first instead (compose.dir lists "FILE LOCALE").
std::optional<std::string> lookup(const std::string& path, const std::string& key, bool reverse) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first, second;
        if (!(fields >> first >> second) || first[0] == '#') continue;
        if (first.back() == ':') first.pop_back();
        if (reverse ? second == key : first == key) return reverse ? first : second;
    }
    return std::nullopt;
}

bool utf8_codeset(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto dot = name.find('.');
    if (dot == std::string::npos) return false;
    std::string codeset = name.substr(dot + 1, name.find('@') - dot - 1);
    return codeset == "utf-8" || codeset == "utf8";
}

std::string locale_from_environment() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "C";
}

std::string locale_folder() {
    const char* v = std::getenv("XLOCALEDIR");
    if (v && *v) return std::string(v).substr(0, std::string_view(v).find(':'));
    return "/usr/share/X11/locale";
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> ansi_compose_lines(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view bare = trimmed(line);
        if (bare.starts_with("include")) return std::nullopt;
        if (!bare.empty() && bare.front() != '#' && keeps(bare)) {
            out.append(line);
            out.push_back('\n');
        }
    }
    return out;
}

std::optional<std::string> system_compose_file(const std::string& locale_dir,
                                               const std::string& locale) {
    const std::string dir = locale_dir + "/compose.dir";
    auto file = lookup(dir, locale, true);
    if (!file) {
        auto alias = lookup(locale_dir + "/locale.alias", locale, false);
        if (alias) file = lookup(dir, *alias, true);
    }
    if (!file || file->find("..") != std::string::npos) return std::nullopt;
    return locale_dir + "/" + *file;
}

std::optional<std::string> ansi_compose_file(const std::string& folder) {
    const char* own = std::getenv("XCOMPOSEFILE");
    if (own && *own) return std::nullopt;
    const char* home = std::getenv("HOME");
    if (home && *home && exists(std::string(home) + "/.XCompose")) return std::nullopt;
    const std::string locale = locale_from_environment();
    if (!utf8_codeset(locale)) return std::nullopt;
    auto source = system_compose_file(locale_folder(), locale);
    if (!source) return std::nullopt;
    struct stat st {};
    if (::stat(source->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

    // Named after the table it was cut from, as that file stands.
    const std::string path = folder + "/compose-" +
                             std::to_string(std::hash<std::string>{}(*source) & 0xFFFFFFFF) + "-" +
                             std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) +
                             "." + std::to_string(st.st_mtim.tv_nsec);
    struct stat made {};
    if (::lstat(path.c_str(), &made) == 0) {
        if (!S_ISREG(made.st_mode)) return std::nullopt;
        if (made.st_size > 0) return path;
        // Empty: a copy cut short (the system stopped while writing it) is made again.
    }

    auto text = read_file(*source);
    if (!text) return std::nullopt;
    auto cut = ansi_compose_lines(*text);
    if (!cut || cut->empty()) return std::nullopt;
    // Written whole under another name, then renamed: a program reading it
    // meanwhile finds the whole table or none. A copy is no one's data, so it
    // is not flushed to the disk first.
    kernel::AtomicFile file;
    if (file.begin(path, O_WRONLY, 0600, 0600, false) != 0) return std::nullopt;
    if (kernel::write_fully(file.fd(), cut->data(), cut->size()) != cut->size()) file.fail(errno);
    if (file.commit() != 0) return std::nullopt;
    return path;
}

}  // namespace backend::x11
