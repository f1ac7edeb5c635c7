/*
 * Works out where bare program and module names are looked for: the folder of /proc/self/exe, the
 * current directory, then the PATH variable, skipping each source that fails.
 */
#include "platform/kernel/module/search_folders.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace kernel {

std::string system_folder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::vector<std::string> search_folders() {
    std::vector<std::string> out;
    if (auto folder = system_folder(); !folder.empty()) out.push_back(folder);
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    if (!ec) out.push_back(cwd.string());
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            auto colon = rest.find(':');
            std::string folder(rest.substr(0, colon));
            // PATH is split on colons, with an empty piece standing for "."; "/bin::/usr/bin"
            // gives "/bin", "." and "/usr/bin".
            out.push_back(folder.empty() ? "." : folder);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return out;
}

}  // namespace kernel
