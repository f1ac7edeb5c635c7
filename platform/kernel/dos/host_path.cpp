/*
 * Turns host paths into DOS paths and rewrites command lines. host_to_dos_path canonicalises the
 * path and every mapped root, then picks the containing root with the most components. It walks
 * the remaining components and spells each existing one by its DOS name, from quick_dos_name or
 * else a DirectoryNames listing. Once a component is missing, that one and the rest are appended
 * as given. translate_command_line applies this to each argument that looks like neither a switch
 * nor a DOS path.
 */
#include "platform/kernel/dos/host_path.h"

#include <filesystem>

#include "platform/kernel/dos/directory_names.h"
#include "platform/kernel/dos/drive_table.h"
#include "platform/kernel/dos/quick_names.h"

namespace kernel {

namespace fs = std::filesystem;

namespace {

// The path in canonical form as far as it exists, lexically normal beyond.
fs::path canonical_form(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return {};
    // weakly_canonical resolves the existing prefix through symbolic links. On error, the absolute
    // path is only normalised lexically, so links are not followed.
    fs::path canonical = fs::weakly_canonical(abs, ec);
    if (ec) return abs.lexically_normal();
    return canonical.lexically_normal();
}

// The components of `path` below `root`, or nothing when root does not contain it.
std::optional<std::vector<std::string>> components_below(const fs::path& root,
                                                         const fs::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r) {
        // A trailing separator leaves an empty last element; skipping it lets a root written with
        // a trailing separator still match the path.
        if (r->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *r) return std::nullopt;
        ++p;
    }
    std::vector<std::string> rest;
    for (; p != path.end(); ++p) {
        // Empty and "." elements are dropped from the remainder.
        if (!p->empty() && *p != ".") rest.push_back(p->string());
    }
    return rest;
}

}  // namespace

std::optional<std::string> host_to_dos_path(std::string_view host_path) {
    std::array<std::string, 26> roots;
    const DriveTable& drives = DriveTable::instance();
    for (int i = 0; i < 26; ++i) {
        if (auto root = drives.root(static_cast<char>('A' + i))) roots[i] = *root;
    }
    return host_to_dos_path(host_path, roots);
}

std::optional<std::string> host_to_dos_path(std::string_view host_path,
                                            const std::array<std::string, 26>& roots) {
    if (host_path.empty()) return std::nullopt;
    const fs::path path = canonical_form(fs::path(host_path));
    int best = -1;
    std::size_t best_depth = 0;
    fs::path best_root;
    std::vector<std::string> rest;
    for (int i = 0; i < 26; ++i) {
        if (roots[i].empty()) continue;
        const fs::path root = canonical_form(fs::path(roots[i]));
        auto below = components_below(root, path);
        if (!below) continue;
        // Deepest root wins; "/" has one element and "/home/me" three, so with C: at /home/me and
        // Z: at /, "/home/me/x" goes to C:. On a tie the strict > keeps the lower letter.
        const std::size_t depth = std::distance(root.begin(), root.end());
        if (best < 0 || depth > best_depth) {
            best = i;
            best_depth = depth;
            best_root = root;
            rest = std::move(*below);
        }
    }
    if (best < 0) return std::nullopt;

    std::string dos{static_cast<char>('A' + best), ':'};
    std::string host = best_root.string();
    bool exists = true;
    for (const std::string& component : rest) {
        dos += '\\';
        if (exists) {
            std::string dos_name;
            const QuickAnswer answer = quick_dos_name(host, component, dos_name);
            if (answer == QuickAnswer::kFound) {
                dos += dos_name;
                host = (fs::path(host) / component).string();
                continue;
            }
            // kMissing stops all further lookups; any answer other than found or missing falls
            // through to the directory listing.
            exists = answer != QuickAnswer::kMissing;
        }
        if (exists) {
            int error = 0;
            auto names = DirectoryNames::read(host, error);
            const DirectoryNames::Entry* entry = names ? names->find_host(component) : nullptr;
            if (entry) {
                dos += entry->dos_name;
                host = (fs::path(host) / component).string();
                continue;
            }
            // A name absent from the listing, or an unreadable listing, also stops further
            // lookups.
            exists = false;
        }
        dos += component;
    }
    // A path that is the drive root itself gives "C:\" rather than "C:".
    if (rest.empty()) dos += '\\';
    return dos;
}

bool is_command_switch(std::string_view argument) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return false;
    // A switch starts with '/' or '-' and has no later '/': "/W" and "-x" are switches, "/usr/bin"
    // is not.
    return argument.find('/', 1) == std::string_view::npos;
}

bool is_dos_style_path(std::string_view argument) {
    if (argument.size() >= 2 && argument[1] == ':') {
        const char c = argument[0];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    }
    // A drive letter and colon, or any backslash, counts as already DOS style.
    return argument.find('\\') != std::string_view::npos;
}

std::string translate_command_line(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        // Arguments are joined with single spaces and no quoting. Empty arguments, switches,
        // DOS-style paths and paths no drive contains are copied unchanged.
        if (argument.empty() || is_command_switch(argument) || is_dos_style_path(argument)) {
            line += argument;
        } else if (auto dos = host_to_dos_path(argument)) {
            line += *dos;
        } else {
            line += argument;
        }
    }
    return line;
}

}  // namespace kernel
