/*
 * Reads the DBA's settings from section [TamorDba] through the Windows profile functions and
 * builds its file paths under the Windows directory. Numeric values pass through to_number(), so a
 * malformed one keeps its default.
 */
#include "core/settings.h"

#include <windows.h>

#include <vector>

namespace dba {
namespace {

// Takes a text and a default; answers the text as a non-negative number, or
// the default when it is not one.
int to_number(const std::string& text, int fallback) {
    // At most nine digits are taken, so value * 10 never overflows an int: 999999999 is the
    // largest accepted, and "12a" or "-5" gives the fallback.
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
    std::vector<char> buffer(260);
    UINT n = GetWindowsDirectory(buffer.data(), static_cast<UINT>(buffer.size()));
    // When the buffer is too small, GetWindowsDirectory answers the size it needs rather than the
    // length copied, so the call is repeated with that size. A failure answers 0 and gives an
    // empty text.
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetWindowsDirectory(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    return std::string(buffer.data(), n < buffer.size() ? n : 0);
}

std::string read_setting(const std::string& key, const std::string& fallback) {
    std::vector<char> buffer(1024);
    int n = GetProfileString("TamorDba", key.c_str(), fallback.c_str(), buffer.data(),
                             static_cast<int>(buffer.size()));
    return std::string(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

DbaSettings read_settings() {
    DbaSettings settings;
    settings.engine = read_setting("Engine", settings.engine);
    settings.database = read_setting("Database", "");
    settings.connection = read_setting("Connection", "");
    settings.login = read_setting("Login", settings.login);
    // The -1 fallback tells a missing or malformed QueryTimeout apart from "0", which sets 0 ms.
    int seconds = to_number(read_setting("QueryTimeout", ""), -1);
    if (seconds >= 0) settings.query_timeout_ms = seconds * 1000;
    settings.lock_wait_ms = to_number(read_setting("LockWait", ""), settings.lock_wait_ms);
    return settings;
}

std::string sample_database_path() {
    return windows_directory() + "/DBASAMPL.DB";
}

std::string users_file_path() {
    return windows_directory() + "/DBAUSERS";
}

}  // namespace dba
