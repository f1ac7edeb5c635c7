#include "core/settings.h"

#include <cstdlib>
#include <fstream>

namespace dba {
namespace {

// Takes a text; answers it without leading and trailing spaces, tabs and CRs.
std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Takes two texts; answers whether they are equal without regard to ASCII case.
bool same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

// Takes a text and a default; answers the text as a non-negative number, or
// the default when it is not one.
int to_number(const std::string& text, int fallback) {
    if (text.empty() || text.size() > 9) return fallback;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return fallback;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string windows_directory() {
    if (const char* dir = std::getenv("KY_WINDIR"); dir && *dir) return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::string(config) + "/ky";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/ky";
}

std::string read_profile_string(const std::string& section, const std::string& key,
                                const std::string& fallback, const std::string& path) {
    std::ifstream in(path);
    if (!in) return fallback;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            auto close = line.find(']');
            inside = close != std::string::npos && same(trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inside) continue;
        auto eq = line.find('=');
        if (eq != std::string::npos && same(trim(line.substr(0, eq)), key)) {
            return trim(line.substr(eq + 1));
        }
    }
    return fallback;
}

DbaSettings read_settings() {
    const std::string ini = windows_directory() + "/WIN.INI";
    const std::string section = "TamorDba";
    DbaSettings settings;
    settings.engine = read_profile_string(section, "Engine", settings.engine, ini);
    settings.database = read_profile_string(section, "Database", "", ini);
    int seconds = to_number(read_profile_string(section, "QueryTimeout", "", ini), -1);
    if (seconds >= 0) settings.query_timeout_ms = seconds * 1000;
    settings.lock_wait_ms =
        to_number(read_profile_string(section, "LockWait", "", ini), settings.lock_wait_ms);
    return settings;
}

std::string sample_database_path() {
    return windows_directory() + "/DBASAMPL.DB";
}

std::string users_file_path() {
    return windows_directory() + "/DBAUSERS";
}

}  // namespace dba
