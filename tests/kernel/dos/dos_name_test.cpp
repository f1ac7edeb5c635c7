/*
 * Checks the name functions of the DOS layer on their own, with no sandbox and no disk. is_83_name
 * decides which names are already eight-dot-three, alias_parts or hashed_alias_parts split a host
 * name into the pieces that make_alias joins with a ~n tail, and match_dos_pattern tells which
 * names a wildcard pattern reaches. Each table case prints its input when it fails.
 */
#include <gtest/gtest.h>

#include "platform/kernel/dos/dos_name.h"

using namespace kernel;

TEST(DosName, TellsEightDotThreeNames) {
    const struct {
        // Lower case counts as valid, and so do - and ~, but spaces, +, bytes above ASCII, a
        // leading or trailing dot, a second dot, and the empty name, "." and ".." do not.
        const char* name;
        bool valid;
    } cases[] = {
        {"REPORT.SQL", true},  {"report.sql", true},   {"A", true},          {"ABCDEFGH.XYZ", true},
        {"~KY1A2B.TMP", true}, {"KY-1000", true},      {"ABCDEFGHI", false}, {"A.SQLX", false},
        {"A.B.C", false},      {".bashrc", false},     {"name.", false},     {"two words", false},
        {"a+b.sql", false},    {"caf\xc3\xa9", false}, {"", false},          {".", false},
        {"..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_83_name(c.name), c.valid) << c.name;
}

TEST(DosName, FormsAliasesFromHostNames) {
    const struct {
        const char* host;
        // The base is cut so the tail still fits in eight: n=1 gives "~1", leaving six letters
        // (MONTHL~1), while n=10 gives "~10", leaving five (MONTH~10). Spaces and inner dots drop
        // out, the last dot starts the extension (Mixed.Name.Text gives MIXEDN~1.TEX), + and =
        // become _, and a name of only spaces gives _.
        unsigned n;
        const char* alias;
    } cases[] = {
        {"monthly report.sql", 1, "MONTHL~1.SQL"},
        {"monthly report.sql", 2, "MONTHL~2.SQL"},
        {"monthly report.sql", 10, "MONTH~10.SQL"},
        {"Mixed.Name.Text", 1, "MIXEDN~1.TEX"},
        {".bashrc", 1, "BASHRC~1"},
        {"a+b=c.q", 1, "A_B_C~1.Q"},
        {"ABCDEFGHI", 1, "ABCDEF~1"},
        {"   ", 1, "_~1"},
        {"x.", 1, "X~1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(make_alias(alias_parts(c.host), c.n), c.alias) << c.host;
        // Each alias formed must pass is_83_name itself, so an alias can never be taken for a host
        // name in need of one.
        EXPECT_TRUE(is_83_name(make_alias(alias_parts(c.host), c.n))) << c.host;
    }
}

TEST(DosName, MatchesPatternsAsTheDirectorySearchDoes) {
    const struct {
        // As in the DOS search, * alone matches only names with no extension, *.* matches any
        // name, even "..", case does not count, and ? takes exactly one letter, so A?.SQL reaches
        // AB.SQL but not ABC.SQL.
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "REPORT.SQL", true},
        {"*.*", "README", true},
        {"*.SQL", "REPORT.SQL", true},
        {"*.sql", "REPORT.SQL", true},
        {"*.SQL", "REPORT.TXT", false},
        {"*.SQL", "README", false},
        {"*", "README", true},
        {"*", "REPORT.SQL", false},
        {"R?PORT.*", "REPORT.SQL", true},
        {"REP?????.SQL", "REPORT.SQL", true},
        {"RE*.S*", "REPORT.SQL", true},
        {"A?.SQL", "AB.SQL", true},
        {"A?.SQL", "ABC.SQL", false},
        {"MONTHL~1.SQL", "MONTHL~1.SQL", true},
        {"*.*", "..", true},
        {"*.SQL", "..", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(match_dos_pattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

TEST(DosName, HashedAliasesDependOnTheWholeName) {
    // A hashed base keeps the first two letters and adds four hexadecimal digits, six characters
    // in all; it must differ for names that share their opening and repeat for the same name, so
    // it can be formed again later.
    const AliasParts a = hashed_alias_parts("monthly report.sql");
    const AliasParts b = hashed_alias_parts("monthly summary.sql");
    EXPECT_EQ(a.base.substr(0, 2), "MO");
    EXPECT_EQ(a.base.size(), 6u);
    EXPECT_EQ(a.base.find_first_not_of("0123456789ABCDEF", 2), std::string::npos);
    EXPECT_EQ(a.extension, "SQL");
    EXPECT_NE(a.base, b.base);
    EXPECT_EQ(a.base, hashed_alias_parts("monthly report.sql").base);
    EXPECT_TRUE(is_83_name(make_alias(a, 1)));
}
