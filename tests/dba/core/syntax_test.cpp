/*
 * Tests check_syntax in three ways. A set of texts spanning the covered statements must pass.
 * Faulty texts must fail at a given offset and length, with some tokens among the expected ones
 * and others absent. Every token listed for a failure is also spelled out after the text before
 * the failure point and handed to SQLite's own parser. SQLite must not reject it with a syntax
 * error at or before that point.
 */
#include "core/sql_syntax.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

namespace {

bool has(const std::vector<std::string>& list, const std::string& token) {
    return std::find(list.begin(), list.end(), token) != list.end();
}

TEST(SqlSyntax, AcceptsTheCoveredLanguage) {
    const char* texts[] = {
        "SELECT 1",
        "select a, b AS c, t.* FROM t",
        "SELECT DISTINCT d.name, count(*) n FROM departments d LEFT OUTER JOIN employees e "
        "ON e.dept_id = d.dept_id WHERE e.salary BETWEEN 1 AND 2 AND d.city IN ('A', 'B') "
        "GROUP BY d.name HAVING count(*) > 1 ORDER BY 2 DESC, 1 LIMIT 5 OFFSET 2",
        "SELECT * FROM a NATURAL JOIN b CROSS JOIN c, d JOIN e USING (x, y)",
        "SELECT CASE WHEN x IS NULL THEN 'none' ELSE upper(x) END, CAST(y AS INTEGER), "
        "-z, NOT w, x || 'a' COLLATE NOCASE FROM t WHERE name NOT LIKE 'A%' ESCAPE '\\' "
        "AND id NOT IN (SELECT id FROM u) AND EXISTS (SELECT 1) AND a IS NOT b",
        "SELECT a FROM t UNION ALL SELECT b FROM u EXCEPT SELECT c FROM v ORDER BY 1",
        "VALUES (1, 2), (3, 4)",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9), "
        "m AS MATERIALIZED (SELECT 2) SELECT * FROM n, m",
        "WITH x AS (SELECT 1) INSERT INTO t SELECT * FROM x; WITH y AS (VALUES (1)) DELETE FROM t",
        "INSERT INTO t (a, b) VALUES (1, 'x'), (2, NULL); INSERT OR REPLACE INTO t SELECT * FROM u",
        "REPLACE INTO t DEFAULT VALUES",
        "UPDATE t SET a = a + 1, b = 'y' WHERE id = ?1; DELETE FROM t WHERE b ISNULL",
        "CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(20) "
        "NOT NULL UNIQUE, price DECIMAL(8, 2) DEFAULT 0 CHECK (price >= 0), dept INT "
        "REFERENCES d(id) ON DELETE CASCADE, CONSTRAINT k UNIQUE (name, price), "
        "FOREIGN KEY (dept) REFERENCES d(id))",
        "CREATE TEMP TABLE x AS SELECT 1; CREATE UNIQUE INDEX i ON t (a DESC, b) WHERE a > 0",
        "CREATE VIEW v (a, b) AS SELECT 1, 2; DROP VIEW IF EXISTS v; DROP INDEX i; DROP TABLE t",
        "ALTER TABLE t ADD COLUMN c TEXT; ALTER TABLE t RENAME TO u",
        "BEGIN; COMMIT; BEGIN IMMEDIATE TRANSACTION; ROLLBACK",
        "-- a comment\r\n/* another */ SELECT 'it''s', X'00ff', 1.5e3, 0x1F, [odd name], \"q\";;",
    };
    for (const char* text : texts) {
        auto report = dba::check_syntax(text);
        // The offset shows where the checker stopped, to locate a wrong rejection.
        EXPECT_TRUE(report.ok) << text << "\n  fails at " << report.offset;
    }
}

TEST(SqlSyntax, NamesTheTokensThatCouldStandWhereItFails) {
    struct Case {
        std::string text;
        std::size_t offset, length;
        std::vector<std::string> in, out;
    } cases[] = {
        {"SELECT * FORM t", 9, 4, {"FROM", ",", ";", "end of query", "WHERE"}, {"identifier"}},
        {"SELECT a FROM t WHERE", 21, 0, {"identifier", "(", "NOT", "number", "string"}, {"FROM"}},
        {"INSERT INTO t VALUES (1, 2", 26, 0, {")", ",", "+"}, {"identifier"}},
        {"CREATE TABLE t (a INT,)",
         22,
         1,
         {"identifier", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "CONSTRAINT"},
         {")"}},
        {"DELETE t", 7, 1, {"FROM"}, {"identifier"}},
        {"UPDATE t SET a = 1 WHER a = 2", 19, 4, {"WHERE", ",", "+"}, {"SET"}},
        {"SELECT a BETWEEN 1 FROM t", 19, 4, {"AND", "+"}, {"FROM"}},
        {"SELECT 1; DROP t", 15, 1, {"TABLE", "INDEX", "VIEW"}, {"identifier"}},
    };
    // In "SELECT * FORM t" the failure is FORM, 4 bytes at offset 9. A length of 0 marks a failure
    // at the end of the text, as in "SELECT a FROM t WHERE", which fails at offset 21, its full
    // length.
    for (const auto& c : cases) {
        auto report = dba::check_syntax(c.text);
        ASSERT_FALSE(report.ok) << c.text;
        EXPECT_EQ(report.offset, c.offset) << c.text;
        EXPECT_EQ(report.length, c.length) << c.text;
        for (const auto& t : c.in)
            EXPECT_TRUE(has(report.expected, t)) << c.text << ": " << t;
        for (const auto& t : c.out)
            EXPECT_FALSE(has(report.expected, t)) << c.text << ": " << t;
    }
}

}  // namespace

namespace {

// Takes a token name from an expected list; answers text that spells it.
std::string spelling(const std::string& token) {
    // Gives one sample spelling per token class. "end of query" becomes empty text, so the
    // candidate is the prefix alone.
    if (token == "identifier") return "x";
    if (token == "string") return "'s'";
    if (token == "number") return "1";
    if (token == "blob") return "X'00'";
    if (token == "parameter") return "?";
    if (token == "end of query") return "";
    return token;
}

// Every token the grammar lists must get past SQLite's own parser at that
// point: either SQLite parses on (and at most finds the text incomplete or a
// name unknown), or it fails at a later token.
TEST(SqlSyntax, EveryListedTokenIsOneSqliteAccepts) {
    sqlite3* db = nullptr;
    // A fresh in-memory database; table t(a, b) lets the texts name a real table and columns.
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(a, b)", nullptr, nullptr, nullptr);
    const char* texts[] = {
        "SELECT * FORM t",
        "SELECT a FROM t WHERE",
        "INSERT INTO t VALUES (1, 2",
        "CREATE TABLE u (a INT,)",
        "DELETE t",
        "UPDATE t SET a = 1 WHER a",
        "SELECT a BETWEEN 1 FROM t",
        "SELECT 1; DROP t",
        "SELECT a FROM t x y",
        "SELECT CASE a WHEN 1 END",
        "CREATE INDEX i ON t (a b)",
        "SELECT count(* FROM t",
    };
    for (const char* text : texts) {
        auto report = dba::check_syntax(text);
        ASSERT_FALSE(report.ok) << text;
        ASSERT_FALSE(report.expected.empty()) << text;
        // The text before the failure point; for "SELECT * FORM t" it is "SELECT * ", and with
        // FROM appended the candidate is "SELECT * FROM".
        const std::string prefix = std::string(text).substr(0, report.offset);
        for (const auto& token : report.expected) {
            const std::string candidate = prefix + spelling(token);
            sqlite3_stmt* stmt = nullptr;
            const char* tail = nullptr;
            // Only the statement that failed matters: skip the ones before it.
            const char* sql = candidate.c_str();
            int rc = SQLITE_OK;
            // prepare_v2 compiles one statement and points tail at the rest. The loop stops on an
            // error, at the end of the text, or at a statement that reaches past the failure
            // offset, so sql ends up at the statement that holds the failure.
            for (;;) {
                rc = sqlite3_prepare_v2(db, sql, -1, &stmt, &tail);
                // sqlite3_finalize accepts a null statement, so it runs after failed prepares as
                // well.
                sqlite3_finalize(stmt);
                if (rc != SQLITE_OK || !tail || *tail == '\0' ||
                    static_cast<std::size_t>(tail - candidate.c_str()) > report.offset) {
                    break;
                }
                sql = tail;
            }
            // SQLite accepted the statement outright.
            if (rc == SQLITE_OK) continue;
            std::string message = sqlite3_errmsg(db);
            // The error offset is relative to sql, so the start of sql within the candidate is
            // added; -1, meaning SQLite has no offset, counts as the candidate's end.
            int at = sqlite3_error_offset(db);
            std::size_t offset = at < 0 ? candidate.size() : (sql - candidate.c_str()) + at;
            // Only a syntax error at or before the failure point counts as a rejection. For an
            // empty spelling the candidate is the prefix alone, so such tokens are exempt.
            bool rejected = message.find("syntax error") != std::string::npos &&
                            offset <= report.offset && !spelling(token).empty();
            EXPECT_FALSE(rejected) << text << " with " << token << ": " << message;
        }
    }
    sqlite3_close(db);
}

}  // namespace
