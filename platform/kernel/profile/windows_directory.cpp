#include "platform/kernel/profile/windows_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace kernel {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// mkdir -p with mode 0700 for every folder it makes; true when `path` is a
// directory afterwards.
bool make_directories(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_directories(path.substr(0, slash))) {
        return false;
    }
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string windows_directory() {
    std::string dir = environment("KY_WINDIR");
    if (dir.empty()) {
        std::string config = environment("XDG_CONFIG_HOME");
        // The base directory rules ignore a relative XDG_CONFIG_HOME.
        if (config.empty() || config[0] != '/') config = environment("HOME") + "/.config";
        dir = config + "/ky";
    }
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string ensure_windows_directory() {
    const std::string dir = windows_directory();
    return make_directories(dir) ? dir : std::string();
}

}  // namespace kernel
