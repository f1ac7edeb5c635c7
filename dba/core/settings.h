#pragma once
#include <string>

namespace dba {

// Answers the platform's Windows directory, which holds WIN.INI and the DBA's
// own files: $KY_WINDIR, else ${XDG_CONFIG_HOME:-$HOME/.config}/ky.
std::string windows_directory();

// Takes a section, a key, a default and the path of an INI file; answers the
// key's value (spaces around it removed), or the default when the file, the
// section or the key is missing. Sections and keys match without regard to
// case; the first match wins; lines starting with ';' are comments.
std::string read_profile_string(const std::string& section, const std::string& key,
                                const std::string& fallback, const std::string& path);

// The DBA's settings, from WIN.INI section [TamorDba].
struct DbaSettings {
    std::string engine = "SQLite";  // Engine=
    std::string database;           // Database= (empty: the sample database)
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
