#include "core/engine_registry.h"

#include <gtest/gtest.h>

#include "core/sql_lexer.h"
#include "core/sql_syntax.h"

namespace {

using dba::SqlDialect;

TEST(EngineRegistry, EnginesAreFoundByNameInAnyCase) {
    struct Case {
        const char* name;
        const char* found;  // nullptr: unknown
        SqlDialect dialect;
    } cases[] = {
        {"SQLite", "SQLite", SqlDialect::SQLite},
        {"sqlite", "SQLite", SqlDialect::SQLite},
        {"PostgreSQL", "PostgreSQL", SqlDialect::PostgreSQL},
        {"POSTGRESQL", "PostgreSQL", SqlDialect::PostgreSQL},
        {"Oracle", nullptr, SqlDialect::SQLite},
        {"", nullptr, SqlDialect::SQLite},
        {"SQLite ", nullptr, SqlDialect::SQLite},
    };
    for (const auto& c : cases) {
        const dba::EngineKind* kind = dba::find_engine(c.name);
        if (!c.found) {
            EXPECT_EQ(kind, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(kind, nullptr) << c.name;
        EXPECT_EQ(kind->name, c.found);
        EXPECT_EQ(kind->dialect, c.dialect);
    }
    EXPECT_EQ(dba::unknown_engine_text("Oracle"),
              "The engine \"Oracle\" is not supported (setting Engine); the DBA knows SQLite, "
              "PostgreSQL");
}

// Each dialect splits a text the way its engine does: the same bytes give
// tokens of different lengths, and statements end at different places.
TEST(EngineRegistry, EachDialectSplitsTextsAsItsEngineDoes) {
    struct Case {
        std::string text;
        std::size_t offset;
        std::size_t sqlite_length, postgres_length;
    } cases[] = {
        {"SELECT $1", 7, 2, 2},                 // a parameter in both
        {"SELECT $$a;b$$ x", 7, 3, 7},          // a dollar-quoted string
        {"SELECT $tag$ it's $tag$", 7, 5, 16},  // with a tag
        {"SELECT E'it\\'s' x", 7, 1, 8},        // backslash escapes
        {"SELECT 1::int", 8, 1, 2},             // a cast
        {"SELECT [a] FROM t", 7, 3, 1},         // a bracketed name (SQLite only)
        {"SELECT `a` FROM t", 7, 3, 1},         // a back-quoted name (SQLite only)
        {"SELECT a @> b", 9, 1, 2},             // an operator of two symbols
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dba::sql_token_length(c.text, c.offset, SqlDialect::SQLite), c.sqlite_length)
            << c.text;
        EXPECT_EQ(dba::sql_token_length(c.text, c.offset, SqlDialect::PostgreSQL),
                  c.postgres_length)
            << c.text;
    }
    const std::string dollar = "SELECT $$a;b$$; SELECT 2";
    EXPECT_EQ(dba::sql_statement_end(dollar, 0, SqlDialect::SQLite), 10u);
    EXPECT_EQ(dba::sql_statement_end(dollar, 0, SqlDialect::PostgreSQL), 14u);
    const std::string nested = "/* a /* b */ c */ SELECT 1";
    EXPECT_EQ(dba::sql_skip_space(nested, 0, SqlDialect::PostgreSQL), 18u);
    EXPECT_EQ(dba::sql_skip_space(nested, 0, SqlDialect::SQLite), 13u);
}

// The PostgreSQL dialect offers none of the tokens that only SQLite takes.
TEST(EngineRegistry, ThePostgresDialectOffersNoSqliteOnlyTokens) {
    struct Case {
        const char* text;
        const char* sqlite_only;  // offered to SQLite, not to PostgreSQL
        const char* shared;       // offered to both
    } cases[] = {
        {"SELECT a FROM t WHERE a b", "GLOB", "LIKE"},
        {"INSERT t", "OR", "INTO"},
        {"BEGIN x", "IMMEDIATE", "TRANSACTION"},
        {"SELECT a FROM t WHERE a ( 1", "->", "="},
    };
    for (const auto& c : cases) {
        auto sqlite = dba::check_syntax(c.text, SqlDialect::SQLite).expected;
        auto postgres = dba::check_syntax(c.text, SqlDialect::PostgreSQL).expected;
        auto has = [](const std::vector<std::string>& list, const char* token) {
            return std::find(list.begin(), list.end(), token) != list.end();
        };
        EXPECT_TRUE(has(sqlite, c.sqlite_only)) << c.text;
        EXPECT_FALSE(has(postgres, c.sqlite_only)) << c.text;
        EXPECT_TRUE(has(sqlite, c.shared)) << c.text;
        EXPECT_TRUE(has(postgres, c.shared)) << c.text;
    }
}

}  // namespace
