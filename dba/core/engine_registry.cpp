/*
 * Lists the engines the DBA can run on as a table of names, dialects, flags and open and describe
 * functions, and looks one up by the name Engine= gives, ignoring letter case. The SQLite entry
 * falls back to a sample database when the settings name none.
 */
#include "core/engine_registry.h"

#include <cctype>

#include "core/postgres_engine.h"
#include "core/sample_database.h"
#include "core/sqlite_engine.h"

namespace dba {
namespace {

// Takes two names; answers whether they are equal in any case.
bool same_name(std::string_view a, std::string_view b) {
    // Names of different lengths never match, so the per-byte loop below runs only on equal sizes.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<Engine> open_sqlite(const DbaSettings& settings, const Login&,
                                    OpenFailure& failure) {
    std::string path = settings.database;
    // An empty Database setting means the sample database, which is made first; a non-empty answer
    // from ensure_sample_database is the reason it could not be made.
    if (path.empty()) {
        path = sample_database_path();
        if (std::string why = ensure_sample_database(path); !why.empty()) {
            failure.message = why;
            return nullptr;
        }
    }
    return SqliteEngine::open(path, false, settings.lock_wait_ms, failure.message);
}

std::string describe_sqlite(const DbaSettings& settings) {
    return settings.database.empty() ? sample_database_path() + " (sample)" : settings.database;
}

}  // namespace

const std::vector<EngineKind>& engine_kinds() {
    static const std::vector<EngineKind> kinds = {
        {"SQLite", SqlDialect::SQLite, false, true, open_sqlite, describe_sqlite},
        {"PostgreSQL", SqlDialect::PostgreSQL, true, true, PostgresEngine::open,
         PostgresEngine::describe},
    };
    return kinds;
}

const EngineKind* find_engine(std::string_view name) {
    for (const EngineKind& kind : engine_kinds()) {
        if (same_name(kind.name, name)) return &kind;
    }
    return nullptr;
}

std::string unknown_engine_text(std::string_view name) {
    std::string known;
    for (const EngineKind& kind : engine_kinds()) {
        // Joins the names with commas in list order, for example "SQLite, PostgreSQL".
        if (!known.empty()) known += ", ";
        known += kind.name;
    }
    return "The engine \"" + std::string(name) +
           "\" is not supported (setting Engine); the DBA knows " + known;
}

}  // namespace dba
