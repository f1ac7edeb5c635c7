#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/kernel/dos/drive_table.h"
#include "win/profile.h"

namespace kernel {

namespace {

std::string home_directory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// A configured root made absolute: "~" or "~/..." is under the home directory.
std::string absolute_root(std::string value) {
    if (value == "~" || value.rfind("~/", 0) == 0) value = home_directory() + value.substr(1);
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(value, ec);
    if (ec) return {};
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

}  // namespace

std::array<std::string, 26> configured_drive_roots() {
    std::array<std::string, 26> roots;
    roots['C' - 'A'] = absolute_root(home_directory());
    roots['Z' - 'A'] = "/";
    // A value that no setting can hold tells a missing key from an empty one.
    static const char kMissing[] = "\x01";
    for (int i = 0; i < 26; ++i) {
        const char key[2] = {static_cast<char>('A' + i), '\0'};
        char value[1024];
        GetPrivateProfileString("Drives", key, kMissing, value, sizeof value, "SYSTEM.INI");
        if (std::string_view(value) == kMissing) continue;
        roots[i] = value[0] == '\0' ? std::string() : absolute_root(value);
    }
    return roots;
}

}  // namespace kernel
