#include "platform/kernel/profile/profile_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>

#include "platform/kernel/profile/windows_directory.h"
#include "platform/kernel/strings/cp1252.h"

namespace kernel {

namespace {

std::atomic<ProfilePathResolver> g_resolver{nullptr};

// `name` in `dir`, spelled as an existing entry that matches it without
// regard to case, or as given when there is none.
std::string in_directory(const std::string& dir, std::string_view name) {
    std::string found(name);
    // An entry spelled exactly so is the one, whatever else the folder holds.
    struct stat st {};
    if (::lstat((dir + "/" + found).c_str(), &st) == 0) return dir + "/" + found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name == name) {
                found = name;
                break;
            }
            if (ansi_compare_folded(e->d_name, name) == 0) found = e->d_name;
        }
        ::closedir(d);
    }
    return dir + "/" + found;
}

std::string default_resolver(std::string_view name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string_view::npos) return std::string(name);
    if (name.find_first_of("\\:") != std::string_view::npos) return std::string(name);
    return in_directory(windows_directory(), name);
}

}  // namespace

void set_profile_path_resolver(ProfilePathResolver resolver) {
    g_resolver = resolver;
}

std::string profile_path(std::string_view name) {
    const ProfilePathResolver resolver = g_resolver.load();
    return resolver ? resolver(name) : default_resolver(name);
}

std::string win_ini_path() {
    return in_directory(windows_directory(), "WIN.INI");
}

}  // namespace kernel
