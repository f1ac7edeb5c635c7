// A private desktop for a test and the programs it starts: a fresh folder as
// the runtime folder (XDG_RUNTIME_DIR) and a desktop of this process's own
// (KY_DESKTOP), so a test never meets the user's programs or another test's.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace test {

// What a sandbox's folder stands in for besides the runtime folder.
struct SandboxUses {
    bool windows_directory = false;  // KY_WINDIR
    bool temp_folder = false;        // TMPDIR
};

class DesktopSandbox {
public:
    // Makes the folder (its name a valid 8.3 name, so that DOS names of files
    // below it never change) and points the environment at it; the desktop
    // is named `tag` and the process id. Programs started later inherit it.
    explicit DesktopSandbox(const std::string& tag, SandboxUses uses = {});
    // Removes the folder with its contents.
    ~DesktopSandbox();
    DesktopSandbox(const DesktopSandbox&) = delete;
    DesktopSandbox& operator=(const DesktopSandbox&) = delete;

    const std::string& folder() const { return folder_; }
    const std::string& desktop() const { return desktop_; }
    // Takes a file name; answers its path inside the folder.
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
    std::string desktop_;
};

// Handles this program's messages until `done` holds or `limit` has passed;
// answers whether it holds.
bool pump_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace test
