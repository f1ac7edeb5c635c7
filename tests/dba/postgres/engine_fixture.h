#pragma once
// The real dba program on either engine: SQLite on a test database file, or
// PostgreSQL on a private cluster (one per test program, made on first use),
// each test with a fresh database holding the same table t, and the user
// adam (password "secret") who may use it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "dba/support/exchange_files.h"
#include "dba/support/pg_cluster.h"

namespace dba_test {

// Answers the test program's cluster, started on first use and stopped when
// the program ends.
PgCluster& cluster();

class EngineProgram : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override { ::unsetenv("KY_WINDIR"); }

    bool postgres() const { return GetParam() == "PostgreSQL"; }
    // Takes the engine's SQL and SQLite's; answers the one for this engine.
    std::string pick(const std::string& on_postgres, const std::string& on_sqlite) const {
        return postgres() ? on_postgres : on_sqlite;
    }

    // Takes further lines of [TamorDba]; writes WIN.INI with the engine's
    // own settings first.
    void write_ini(const std::string& more = "");

    // Takes SQL; runs it on the test database directly; answers "" or the error.
    std::string sql(const std::string& text);
    // Takes a query; answers the single value it yields on the test database.
    std::string value(const std::string& query);

    // Takes request bytes; runs dba /exec on them; answers the response bytes.
    std::string exec_bytes(const std::string& request);
    // Takes a pad text and a login; answers the parsed response.
    Response exec(const std::string& text, const std::string& user = "adam",
                  const std::string& password = "secret");

    static int shell(const std::string& command) {
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string program() { return std::string("'") + DBA_EXECUTABLE + "'"; }

    TempDir dir;
    std::string database;  // PostgreSQL: the test's database
    int exit_code = -1;
    std::string last_bytes;
};

}  // namespace dba_test
