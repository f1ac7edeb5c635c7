/*
 * Makes one private temporary folder per process with home, win, tmp, run and config subfolders,
 * points environment variables and the current directory at them, and resets the drive table
 * afterwards. The folder's path is kept in a static that an atexit handler reads to remove the
 * whole tree when the process ends. write replaces files there by writing a temporary and renaming
 * it over the target.
 */
#include "support/sandbox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/kernel/dos/drive_table.h"

namespace fuzz {

namespace {

// A function-local static, so remove_root can still read the path when the process exits.
std::string& root_to_remove() {
    static std::string root;
    return root;
}

// Errors go into ec and are ignored, so a failed removal at exit throws nothing; an empty path
// removes nothing.
void remove_root() {
    std::error_code ec;
    if (!root_to_remove().empty()) std::filesystem::remove_all(root_to_remove(), ec);
}

}  // namespace

Sandbox& Sandbox::get() {
    static Sandbox sandbox;
    return sandbox;
}

Sandbox::Sandbox() {
    // An 8.3 name, so the folder's DOS name never depends on its neighbours.
    char pattern[] = "/tmp/kfXXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    root_ = pattern;
    home_ = root_ + "/home";
    windir_ = root_ + "/win";
    for (const char* sub : {"/home", "/win", "/tmp", "/run", "/config"})
        std::filesystem::create_directories(root_ + sub);
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("KY_WINDIR", windir_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
    ::setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
    ::setenv("KY_TEST", "1", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::unsetenv("KY_DESKTOP");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::filesystem::current_path(home_);
    // Reset only after the environment and current directory point into the sandbox.
    kernel::DriveTable::reset();
    root_to_remove() = root_;
    // The handler is registered once, after the path it reads has been stored.
    std::atexit(remove_root);
}

void Sandbox::write(const std::string& path, const std::uint8_t* data, std::size_t size) const {
    // Replaced whole through a new file, as the programs replace their files,
    // so that readers that remember a file by its identity see the change.
    const std::string full = !path.empty() && path[0] == '/' ? path : home_ + "/" + path;
    // For example, "RESPONSE.TMP" is written as home/RESPONSE.TMP.new and then renamed over
    // home/RESPONSE.TMP.
    const std::string fresh = full + ".new";
    std::FILE* f = std::fopen(fresh.c_str(), "wb");
    if (f == nullptr) {
        std::perror(fresh.c_str());
        std::abort();
    }
    // A zero size skips fwrite and leaves an empty file; a short write aborts.
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    if (std::rename(fresh.c_str(), full.c_str()) != 0) {
        std::perror(full.c_str());
        std::abort();
    }
}

}  // namespace fuzz
