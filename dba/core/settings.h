#pragma once
#include <string>

namespace dba {

// Answers the platform's Windows directory, which holds WIN.INI and the DBA's
// own files ($KY_WINDIR, else ${XDG_CONFIG_HOME:-$HOME/.config}/ky).
std::string windows_directory();

// Takes a key of WIN.INI section [TamorDba] and a default; answers the key's
// value, or the default when the key (or the file) is missing.
std::string read_setting(const std::string& key, const std::string& fallback);

// The DBA's settings, from WIN.INI section [TamorDba].
struct DbaSettings {
    std::string engine = "SQLite";  // Engine=
    std::string database;           // Database= (empty: the sample database)
    std::string connection;         // Connection= a server's connection string or URI
    std::string login = "Dba";      // Login= Dba (the DBA's users file) or Server
    int query_timeout_ms = 60000;   // QueryTimeout= seconds a query may run (0: no bound)
    int lock_wait_ms = 5000;        // LockWait= ms to wait for a database locked by others
};

// Answers the settings read from WIN.INI in the Windows directory; missing or
// unreadable values keep their defaults.
DbaSettings read_settings();

// Answers the path of the sample database that the DBA creates on first run.
std::string sample_database_path();

// Answers the path of the DBA's users file.
std::string users_file_path();

}  // namespace dba
