#include "engine_fixture.h"

#include "dba/support/sqlite_value.h"

namespace dba_test {

PgCluster& cluster() {
    static PgCluster instance;
    return instance;
}

void EngineProgram::SetUp() {
    ::setenv("KY_WINDIR", dir.path().c_str(), 1);
    if (postgres()) {
        PgCluster& pg = cluster();
        if (!pg.available()) GTEST_SKIP() << "PostgreSQL cannot be tested here: " << pg.why();
        ASSERT_TRUE(pg.ok()) << pg.why();
        static int made = 0;
        database = "ky" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        ASSERT_EQ(pg.sql("CREATE DATABASE " + database), "");
        pg.sql(
            "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'adam') THEN "
            "CREATE ROLE adam LOGIN PASSWORD 'secret'; END IF; END$$");
        ASSERT_EQ(pg.sql("ALTER DATABASE " + database + " OWNER TO adam"), "");
        ASSERT_EQ(sql("CREATE TABLE t(id serial PRIMARY KEY, name text, price numeric);"
                      "INSERT INTO t VALUES (1, 'pen', 1.5), (2, 'caf\xC3\xA9 au lait', NULL),"
                      "(10, 'ink', 12.25);"
                      "SELECT setval('t_id_seq', 10);"
                      "ALTER TABLE t OWNER TO adam;"),
                  "");
    } else {
        ASSERT_EQ(sql("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, price NUMERIC);"
                      "INSERT INTO t VALUES (1, 'pen', 1.5), (2, 'caf\xC3\xA9 au lait', NULL),"
                      "(10, 'ink', 12.25);"),
                  "");
        ASSERT_EQ(shell("printf 'secret\\n' | " + program() + " /adduser adam"), 0);
    }
    write_ini();
}

void EngineProgram::write_ini(const std::string& more) {
    std::string lines = postgres() ? "Engine=PostgreSQL\r\nLogin=Server\r\nConnection=" +
                                         cluster().server(database) + "\r\n"
                                   : "Database=" + dir.file("test.db") + "\r\n";
    // The first of two equal keys counts: the test's own lines come first.
    write_file(dir.file("WIN.INI"), "[TamorKy]\r\nAutoStart=0\r\n[TamorDba]\r\n" + more + lines +
                                        "QueryTimeout=5\r\nLockWait=100\r\n");
}

std::string EngineProgram::sql(const std::string& text) {
    if (postgres()) return cluster().sql(text, database);
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("test.db").c_str(), &db);
    char* message = nullptr;
    std::string error;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        error = message ? message : "error";
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

std::string EngineProgram::value(const std::string& query) {
    if (postgres()) return cluster().value(query, database);
    return dba_test::sqlite_value(dir.file("test.db"), query);
}

std::string EngineProgram::exec_bytes(const std::string& request) {
    write_file(dir.file("req"), request);
    ::unlink(dir.file("resp").c_str());
    exit_code = shell(program() + " /exec '" + dir.file("req") + "' '" + dir.file("resp") + "'");
    return read_file(dir.file("resp"));
}

Response EngineProgram::exec(const std::string& text, const std::string& user,
                             const std::string& password) {
    std::string bytes = exec_bytes(request_bytes(user, password, text));
    EXPECT_EQ(exit_code, 0);
    last_bytes = bytes;
    return parse_response(bytes);
}

}  // namespace dba_test
