/*
 * Gives each test a private runtime folder and desktop name: the constructor makes a mkdtemp
 * folder, names the desktop `tag` plus the process id and sets the environment variables, and the
 * destructor removes the folder.
 */
#include "support/desktop_sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace test {

DesktopSandbox::DesktopSandbox(const std::string& tag, SandboxUses uses) {
    // "kt" and six random characters.
    std::string pattern = (std::filesystem::temp_directory_path() / "ktXXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    folder_ = pattern;
    desktop_ = tag + std::to_string(::getpid());
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    ::setenv("KY_DESKTOP", desktop_.c_str(), 1);
    if (uses.windows_directory) ::setenv("KY_WINDIR", folder_.c_str(), 1);
    if (uses.temp_folder) ::setenv("TMPDIR", folder_.c_str(), 1);
}

DesktopSandbox::~DesktopSandbox() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Owner permissions are added back to the top folder first, so remove_all can enter it even if
    // a test removed them.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
}

}  // namespace test
