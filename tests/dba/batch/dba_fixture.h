#pragma once
// A private Windows directory with WIN.INI, a users file and a small test
// database, and a way to run the real dba program against it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dba/support/exchange_files.h"
#include "dba/support/sqlite_value.h"

class DbaProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("KY_WINDIR", dir.path().c_str(), 1);
        write_ini("Database=" + dir.file("test.db") + "\r\nQueryTimeout=1\r\nLockWait=100\r\n");
        ASSERT_EQ(sql("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, price REAL);"
                      "INSERT INTO t VALUES (1, 'pen', 1.5), (2, 'caf\xC3\xA9 au lait', NULL),"
                      "(10, 'ink', 12);"),
                  "");
        ASSERT_EQ(shell("printf 'secret\\n' | " + program() + " /adduser adam"), 0);
    }
    void TearDown() override { ::unsetenv("KY_WINDIR"); }

    // Takes the lines of section [TamorDba]; writes WIN.INI.
    void write_ini(const std::string& lines) {
        dba_test::write_file(dir.file("WIN.INI"),
                             "[TamorKy]\r\nAutoStart=0\r\n[TamorDba]\r\n" + lines);
    }

    // Answers the program's path, quoted for the shell.
    static std::string program() { return std::string("'") + DBA_EXECUTABLE + "'"; }

    // Takes a shell command; runs it and answers its exit status.
    static int shell(const std::string& command) {
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Takes SQL; runs it on the test database directly; answers "" or the error.
    std::string sql(const std::string& text) {
        sqlite3* db = nullptr;
        sqlite3_open(dir.file("test.db").c_str(), &db);
        char* message = nullptr;
        std::string error;
        if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = message ? message : "error";
        }
        sqlite3_free(message);
        sqlite3_close(db);
        return error;
    }

    // Takes a query; answers the single value it yields on the test database.
    std::string value(const std::string& query) {
        return dba_test::sqlite_value(dir.file("test.db"), query);
    }

    // Takes request bytes; runs dba /exec on them; answers the response bytes
    // ("" when none was written).
    std::string exec_bytes(const std::string& request) {
        dba_test::write_file(dir.file("req"), request);
        ::unlink(dir.file("resp").c_str());
        exit_code =
            shell(program() + " /exec '" + dir.file("req") + "' '" + dir.file("resp") + "'");
        return dba_test::read_file(dir.file("resp"));
    }

    // Takes a pad text and a login; answers the parsed response.
    dba_test::Response exec(const std::string& text, const std::string& user = "adam",
                            const std::string& password = "secret") {
        std::string bytes = exec_bytes(dba_test::request_bytes(user, password, text));
        EXPECT_EQ(exit_code, 0);
        last_bytes = bytes;
        return dba_test::parse_response(bytes);
    }

    dba_test::TempDir dir;
    int exit_code = -1;
    std::string last_bytes;
};
