// The single value a query yields on an SQLite database file, as text:
// "NULL" for a null, "(none)" when the query fails or yields no row.
#pragma once

#include <sqlite3.h>

#include <string>

namespace dba_test {

inline std::string sqlite_value(const std::string& database, const std::string& query) {
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::string result = "(none)";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = sqlite3_column_text(stmt, 0);
        result = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

}  // namespace dba_test
