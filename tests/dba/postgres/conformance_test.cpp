// What KY sees of the DBA is the same whichever engine answers: the same
// cases run through dba /exec on SQLite and on PostgreSQL.
#include <algorithm>

#include "engine_fixture.h"

namespace dba_test {
namespace {

using Conformance = EngineProgram;
using namespace std::string_literals;

TEST_P(Conformance, ASelectAnswersTheSameTableBytes) {
    auto r = exec("SELECT id, name, price FROM t ORDER BY id");
    ASSERT_EQ(r.error_text(), "");
    EXPECT_EQ(r.find(5)->data, std::string("\0\0\0\0\0\0\0\0\3\0\0\0\0\0\0\0", 16));
    ASSERT_NE(r.find(8), nullptr);
    ASSERT_NE(r.find(7), nullptr);
    const std::string expected =
        "id  name\x1B\x0A\x00price\r\n"
        "--  ------------  -----\r\n"
        " 1  pen\x1B\x0D\x00"
        "1.5\r\n"
        " 2  caf\xE9 au lait   NULL\r\n"
        "10  ink\x1B\x0B\x00"
        "12.25\r\n"s;
    EXPECT_EQ(r.find(7)->data, expected + '\0');
}

TEST_P(Conformance, CountsTextsAndRunsAgree) {
    struct Case {
        std::string text;
        std::uint32_t deleted, inserted, selected, updated;
        std::string table;  // decoded; "" for none
    } cases[] = {
        {"INSERT INTO t(name) VALUES ('a'), ('b');\r\n"
         "UPDATE t SET price = 2 WHERE price IS NULL OR name = 'a';\r\n"
         "DELETE FROM t WHERE name = 'b';\r\n"
         "SELECT name FROM t WHERE id < 3 ORDER BY id;\r\n"
         "SELECT count(*) AS n FROM t;",
         1, 2, 3, 3, "name\r\n------------\r\npen\r\ncaf\xE9 au lait\r\n\r\nn\r\n-\r\n4\r\n"},
        {"UPDATE t SET price = 3 WHERE id = 1", 0, 0, 0, 1, ""},
        {"", 0, 0, 0, 0, ""},
        {"  -- only a comment\r\n;;", 0, 0, 0, 0, ""},
        {"CREATE TABLE u(a int); DROP TABLE u", 0, 0, 0, 0, ""},
        // A long value is cut to 40 characters; a run of spaces inside one
        // travels encoded; control characters show as '?'.
        {pick("SELECT repeat('x', 50) AS v, 'a' || chr(27) || chr(9) || 'b' AS w",
              "SELECT printf('%.50c', 'x') AS v, 'a' || char(27) || char(9) || 'b' AS w"),
         0, 0, 1, 0,
         "v" + std::string(41, ' ') + "w\r\n" + std::string(40, '-') + "  ----\r\n" +
             std::string(37, 'x') + "...  a? b\r\n"},
        {"SELECT name FROM t WHERE id > 100", 0, 0, 0, 0, "name\r\n----\r\n"},
        {"INSERT INTO t(name) SELECT name FROM t WHERE id < 3", 0, 2, 0, 0, ""},
    };
    for (const auto& c : cases) {
        auto r = exec(c.text);
        ASSERT_EQ(r.error_text(), "") << c.text;
        EXPECT_EQ(r.word(5, 0, 4), c.deleted) << c.text;
        EXPECT_EQ(r.word(5, 1, 4), c.inserted) << c.text;
        EXPECT_EQ(r.word(5, 2, 4), c.selected) << c.text;
        EXPECT_EQ(r.word(5, 3, 4), c.updated) << c.text;
        if (c.table.empty()) {
            EXPECT_EQ(r.find(7), nullptr) << c.text;
        } else {
            ASSERT_NE(r.find(7), nullptr) << c.text;
            EXPECT_EQ(decode_text(r.find(7)->data), c.table) << c.text;
        }
    }
}

TEST_P(Conformance, SyntaxErrorsPointAtTheSameTokenWithTheSameExpectations) {
    struct Case {
        std::string text;
        int statement, line, start, length;
        std::vector<std::string> expected;  // some of the tokens that must be listed
    } cases[] = {
        {"SELECT * FORM t", 1, 1, 9, 4, {"FROM", ","}},
        // A Windows-1252 é (two bytes in UTF-8) before the error counts as one character.
        {"-- caf\xE9\r\nSELECT 1;\r\nSELECT * FORM t", 2, 3, 29, 4, {"FROM"}},
        {"SELECT name FROM t WHERE", 1, 1, 24, 0, {"identifier", "NOT", "("}},
        {"DELETE t", 1, 1, 7, 1, {"FROM"}},
        {"INSERT INTO t VALUES (1, 'x'", 1, 1, 28, 0, {")", ","}},
        {"SELECT 1;\r\n\r\n  UPDATE t SET WHERE id = 1", 2, 3, 28, 5, {"identifier", "("}},
    };
    for (const auto& c : cases) {
        auto r = exec(c.text);
        EXPECT_NE(r.error_text(), "") << c.text;
        ASSERT_NE(r.find(3), nullptr) << c.text;
        EXPECT_EQ(r.find(3)->data, "statement " + std::to_string(c.statement) + '\0') << c.text;
        EXPECT_EQ(r.word(4, 0), static_cast<std::uint32_t>(c.line)) << c.text;
        EXPECT_EQ(r.word(9, 0), static_cast<std::uint32_t>(c.statement)) << c.text;
        EXPECT_EQ(r.word(9, 1), static_cast<std::uint32_t>(c.start)) << c.text;
        EXPECT_EQ(r.word(9, 2), static_cast<std::uint32_t>(c.length)) << c.text;
        auto tokens = r.expected();
        for (const auto& t : c.expected) {
            EXPECT_NE(std::find(tokens.begin(), tokens.end(), t), tokens.end()) << c.text << t;
        }
        EXPECT_EQ(r.find(7), nullptr);
        EXPECT_EQ(r.find(5), nullptr);
    }
}

TEST_P(Conformance, OtherErrorsSelectTheStatementAndStopTheRun) {
    auto r = exec(
        "SELECT 1;\r\n  INSERT INTO t VALUES (1, 'dup', 0);\r\nINSERT INTO t(name) VALUES ('x')");
    EXPECT_NE(r.error_text().find(pick("duplicate key value violates unique constraint",
                                       "UNIQUE constraint failed")),
              std::string::npos)
        << r.error_text();
    if (postgres()) {  // the server's detail follows its message
        EXPECT_NE(r.error_text().find("\nKey (id)=(1) already exists."), std::string::npos);
    }
    EXPECT_EQ(r.find(3)->data, std::string("statement 2", 12));
    EXPECT_EQ(r.word(4, 0), 2u);
    EXPECT_EQ(r.word(9, 1), 13u);  // the statement's first character
    EXPECT_EQ(r.word(9, 2), 34u);  // up to, not including, its ';'
    EXPECT_EQ(r.find(1), nullptr);
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'x'"), "0");

    // An error the server places inside a statement selects its token.
    r = exec("SELECT 1;\r\nSELECT nosuch FROM t");
    if (postgres()) {
        EXPECT_EQ(r.error_text(), "column \"nosuch\" does not exist");
        EXPECT_EQ(r.word(9, 1), 18u);
        EXPECT_EQ(r.word(9, 2), 6u);
    } else {
        EXPECT_EQ(r.error_text(), "no such column: nosuch");
    }
    EXPECT_EQ(r.word(4, 0), 2u);
}

TEST_P(Conformance, EarlierStatementsStayDoneAndOpenTransactionsAreRolledBack) {
    exec(
        "INSERT INTO t(name) VALUES ('kept'); SELECT * FORM t; INSERT INTO t(name) VALUES "
        "('never')");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'kept'"), "1");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'never'"), "0");
    auto r = exec("BEGIN; INSERT INTO t(name) VALUES ('open')");
    EXPECT_EQ(r.error_text(), "");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'open'"), "0");
    exec("BEGIN; INSERT INTO t(name) VALUES ('committed'); COMMIT");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'committed'"), "1");
    // A failing statement inside a transaction takes the transaction with it.
    exec(
        "BEGIN; INSERT INTO t(name) VALUES ('undone'); INSERT INTO t VALUES (1, 'dup', 0); "
        "COMMIT");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'undone'"), "0");
}

TEST_P(Conformance, AWrongLoginRunsNothing) {
    struct Case {
        std::string user, password;
    } cases[] = {{"adam", "wrong"}, {"adam", ""}, {"nobody", "secret"}, {"", ""}};
    for (const auto& c : cases) {
        auto r = exec("INSERT INTO t(name) VALUES ('intruder')", c.user, c.password);
        EXPECT_EQ(r.error_text(), "Login failed for user '" + c.user + "'");
        EXPECT_EQ(r.find(3)->data, std::string("login", 6));
        if (!c.password.empty()) {
            EXPECT_EQ(last_bytes.find(c.password), std::string::npos);
        }
    }
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'intruder'"), "0");
}

TEST_P(Conformance, AQueryPastItsTimeIsStopped) {
    write_ini("QueryTimeout=1\r\n");
    const auto started = std::chrono::steady_clock::now();
    auto r = exec(pick("SELECT pg_sleep(30)",
                       "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                       "SELECT count(*) FROM c"));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_NE(r.error_text().find("QueryTimeout"), std::string::npos) << r.error_text();
    EXPECT_LT(took, std::chrono::seconds(4));
    EXPECT_EQ(r.find(3)->data, std::string("statement 1", 12));
    if (postgres()) {
        EXPECT_NE(r.error_text().find("the server cancelled it"), std::string::npos);
        // The statement is no longer running on the server.
        EXPECT_EQ(value("SELECT count(*) FROM pg_stat_activity WHERE query LIKE "
                        "'SELECT pg_sleep(30)%' AND state = 'active'"),
                  "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Conformance, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace dba_test
