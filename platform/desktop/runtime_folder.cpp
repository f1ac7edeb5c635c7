#include "platform/desktop/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

// Creates `path` with mode 0700 when missing, then checks that it is a real
// folder owned by this user that nobody else may enter.
bool private_folder(const std::string& path, std::string& error) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = "cannot examine " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error = path + " belongs to another user";
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        error = path + " is open to other users (mode must be 0700)";
        return false;
    }
    return true;
}

std::string environment_base() {
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(var);
        if (value && *value == '/') return value;
    }
    return "/tmp";
}

}  // namespace

std::string RuntimeFolder::desktop_name_from_environment() {
    const char* name = std::getenv("KY_DESKTOP");
    if (name && *name) return name;
    // A test process that names no desktop gets one of its own, so that tests
    // running side by side never see each other's windows.
    const char* test = std::getenv("KY_TEST");
    if (test && *test && std::string(test) != "0") return "test-" + std::to_string(::getpid());
    return "default";
}

bool RuntimeFolder::valid_name(std::string_view name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> RuntimeFolder::prepare(std::string_view name, std::string base,
                                                  std::string& error) {
    if (!valid_name(name)) {
        error = "invalid desktop name \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    if (base.empty()) base = environment_base();
    std::string top = base + "/ky-desktop-" + std::to_string(::geteuid());
    if (!private_folder(top, error)) return std::nullopt;
    std::string folder = top + "/" + std::string(name);
    if (!private_folder(folder, error)) return std::nullopt;
    return folder;
}

}  // namespace desktop
