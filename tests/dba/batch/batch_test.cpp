/*
 * Checks the exchange protocol of the dba program from the outside: each test writes a request,
 * runs /exec through DbaProgram::exec and reads the records of the parsed response. The tests
 * cover the counts, elapsed-time and text records of a successful run, the error records that
 * point at a failing statement, login checks and the user and demo-login commands that change
 * DBAUSERS and WIN.INI. The table t starts with ids 1, 2 and 10 (pen, café au lait, ink), and
 * every worked number below depends on those rows. The later tests read files and exit statuses
 * directly to pin down the program's file permissions, write errors and usage text.
 */
#include <sys/stat.h>

#include "dba_fixture.h"

namespace {

using Protocol = DbaProgram;

TEST_F(Protocol, ASelectAnswersCountsTimeAndTheEncodedTable) {
    auto r = exec("SELECT id, name, price FROM t ORDER BY id");
    ASSERT_EQ(r.error_text(), "");
    // A successful response is framed by a version record first and an end record last, with the
    // other records in between.
    EXPECT_EQ(r.records.front().type, RecVersion);
    EXPECT_EQ(r.records.back().type, RecEnd);
    ASSERT_NE(r.find(RecCounts), nullptr);
    // The counts record is sixteen bytes, four 4-byte words in the same order that word(RecCounts,
    // i, 4) reads in the next test.
    EXPECT_EQ(r.find(RecCounts)->data, std::string("\0\0\0\0\0\0\0\0\3\0\0\0\0\0\0\0", 16));
    ASSERT_NE(r.find(RecElapsed), nullptr);
    // The elapsed time is a 4-byte value; its contents are not checked.
    EXPECT_EQ(r.find(RecElapsed)->data.size(), 4u);
    ASSERT_NE(r.find(RecText), nullptr);
    // Column widths 2, 12 and 5; "café" arrives in Windows-1252; runs of four
    // or more spaces travel as ESC and a 16-bit count; the text ends in a NUL.
    using namespace std::string_literals;
    // Worked example of the space runs: "name" is 4 characters in a 12-wide column, so 8 padding
    // spaces plus the 2-space separator make 10, sent as ESC 0x0A 0x00. Numbers are right-aligned,
    // so "1.5" in the 5-wide price column adds 2 more, 9 + 2 + 2 = 13 (0x0D), and "12.0" after ink
    // gives 12. "café au lait" fills its column, leaving only 2 + 1 = 3 spaces before NULL, too
    // few to encode.
    const std::string expected =
        "id  name\x1B\x0A\x00price\r\n"
        "--  ------------  -----\r\n"
        " 1  pen\x1B\x0D\x00"
        "1.5\r\n"
        " 2  caf\xE9 au lait   NULL\r\n"
        "10  ink\x1B\x0C\x00"
        "12.0\r\n"s;
    EXPECT_EQ(r.find(RecText)->data, expected + '\0');
}

// The statements are run one after another, each separated by CRLF, and their counts are added
// into one record while each SELECT's table is joined to the next with a blank line.
TEST_F(Protocol, CountsAreSummedOverStatementsAndSetsAreSeparated) {
    auto r = exec(
        "INSERT INTO t(name) VALUES ('a'), ('b');\r\n"
        "UPDATE t SET price = 2 WHERE price IS NULL OR name = 'a';\r\n"
        "DELETE FROM t WHERE name = 'b';\r\n"
        "SELECT name FROM t WHERE id < 3 ORDER BY id;\r\n"
        "SELECT count(*) AS n FROM t;");
    ASSERT_EQ(r.error_text(), "");
    EXPECT_EQ(r.word(RecCounts, 0, 4), 1u);  // deleted
    EXPECT_EQ(r.word(RecCounts, 1, 4), 2u);  // inserted
    EXPECT_EQ(r.word(RecCounts, 2, 4), 3u);  // selected: two rows and one
    // After the insert, the rows with a NULL price are café, a and b; "name = 'a'" adds no new
    // row, so 3 rows are updated.
    EXPECT_EQ(r.word(RecCounts, 3, 4), 3u);  // updated: the NULL price and both new rows
    // The last column is not padded; the second table is the count after deleting b, rows 1, 2, 10
    // and a, so 4.
    EXPECT_EQ(dba_test::decode_text(r.find(RecText)->data),
              "name\r\n------------\r\npen\r\ncaf\xE9 au lait\r\n\r\n"
              "n\r\n-\r\n4\r\n");
}

// Each case runs without error, sends no text record and still reports elapsed time; the fourth
// word, the updated count, is 1 for the UPDATE and 0 for the rest.
TEST_F(Protocol, StatementsWithoutRowsSendNoText) {
    struct Case {
        std::string text;
        std::uint32_t updated;
    } cases[] = {
        {"UPDATE t SET price = 3 WHERE id = 1", 1},
        {"", 0},
        {"  -- only a comment\r\n;;", 0},
        {"CREATE TABLE u(a); DROP TABLE u", 0},
    };
    for (const auto& c : cases) {
        auto r = exec(c.text);
        EXPECT_EQ(r.error_text(), "") << c.text;
        EXPECT_EQ(r.find(RecText), nullptr) << c.text;
        EXPECT_EQ(r.word(RecCounts, 3, 4), c.updated) << c.text;
        EXPECT_NE(r.find(RecElapsed), nullptr) << c.text;
    }
}

// The start is a 0-based character offset into the whole request text, not into the statement. In
// "SELECT * FORM t", FORM begins at offset 9 and is 4 long.
TEST_F(Protocol, SyntaxErrorsPointAtTheTokenAndNameWhatWasExpected) {
    struct Case {
        std::string text;
        int statement, line, start, length;
        std::vector<std::string> expected;  // some of the tokens that must be listed
    } cases[] = {
        {"SELECT * FORM t", 1, 1, 9, 4, {"FROM", ",", "WHERE"}},
        // A Windows-1252 é (two bytes in UTF-8) before the error counts as one character.
        {"-- caf\xE9\r\nSELECT 1;\r\nSELECT * FORM t", 2, 3, 29, 4, {"FROM"}},
        {"SELECT name FROM t WHERE", 1, 1, 24, 0, {"identifier", "NOT", "("}},
        {"DELETE t", 1, 1, 7, 1, {"FROM"}},
        {"INSERT INTO t VALUES (1, 'x'", 1, 1, 28, 0, {")", ","}},
    };
    for (const auto& c : cases) {
        auto r = exec(c.text);
        EXPECT_NE(r.error_text(), "") << c.text;
        EXPECT_EQ(r.find(RecErrorSource)->data, "statement " + std::to_string(c.statement) + '\0')
            << c.text;
        EXPECT_EQ(r.word(RecErrorLine, 0), static_cast<std::uint32_t>(c.line)) << c.text;
        // The first word of the span record repeats the statement number.
        EXPECT_EQ(r.word(RecErrorSpan, 0), static_cast<std::uint32_t>(c.statement)) << c.text;
        EXPECT_EQ(r.word(RecErrorSpan, 1), static_cast<std::uint32_t>(c.start)) << c.text;
        EXPECT_EQ(r.word(RecErrorSpan, 2), static_cast<std::uint32_t>(c.length)) << c.text;
        ASSERT_NE(r.find(RecExpected), nullptr) << c.text;
        const std::string& list = r.find(RecExpected)->data;
        // The expected-token list ends in two NUL bytes.
        EXPECT_EQ(list.substr(list.size() - 2), std::string(2, '\0')) << c.text;
        auto tokens = r.expected();
        for (const auto& t : c.expected) {
            EXPECT_NE(std::find(tokens.begin(), tokens.end(), t), tokens.end()) << c.text << t;
        }
        // A syntax error sends neither a table nor counts.
        EXPECT_EQ(r.find(RecText), nullptr);
        EXPECT_EQ(r.find(RecCounts), nullptr);
    }
}

TEST_F(Protocol, OtherErrorsSelectTheStatementAndListNothing) {
    // Row 1 already exists in t, so the second statement fails its primary key.
    auto r = exec(
        "SELECT 1;\r\n  INSERT INTO t VALUES (1, 'dup', 0);\r\nINSERT INTO t(name) VALUES ('x')");
    EXPECT_NE(r.error_text().find("UNIQUE constraint failed"), std::string::npos);
    EXPECT_EQ(r.find(RecErrorSource)->data, std::string("statement 2", 12));
    EXPECT_EQ(r.word(RecErrorLine, 0), 2u);
    // Offset 13 is after "SELECT 1;", the CRLF and two leading spaces; the span leaves out that
    // indentation.
    EXPECT_EQ(r.word(RecErrorSpan, 1), 13u);  // the statement's first character
    // "INSERT INTO t VALUES (1, 'dup', 0)" is 34 characters.
    EXPECT_EQ(r.word(RecErrorSpan, 2), 34u);  // up to, not including, its ';'
    EXPECT_EQ(r.find(RecExpected), nullptr);
    // The run stopped at the error: the third statement never ran.
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'x'"), "0");
}

TEST_F(Protocol, EarlierStatementsStayDoneAndOpenTransactionsAreRolledBack) {
    // The first insert runs and stays; the syntax error then stops the run, so the last insert is
    // never reached.
    exec(
        "INSERT INTO t(name) VALUES ('kept'); SELECT * FORM t; INSERT INTO t(name) VALUES "
        "('never')");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'kept'"), "1");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'never'"), "0");
    // A transaction still open when the request ends counts as success but is rolled back, so
    // 'open' is absent afterwards.
    auto r = exec("BEGIN; INSERT INTO t(name) VALUES ('open')");
    EXPECT_EQ(r.error_text(), "");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'open'"), "0");
    exec("BEGIN; INSERT INTO t(name) VALUES ('committed'); COMMIT");
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'committed'"), "1");
}

// Each case fails the login the same way, whether the user is known or not, and the insert never
// runs.
TEST_F(Protocol, AWrongLoginRunsNothing) {
    struct Case {
        std::string user, password;
    } cases[] = {{"adam", "wrong"}, {"adam", ""}, {"nobody", "secret"}, {"", ""}};
    for (const auto& c : cases) {
        auto r = exec("INSERT INTO t(name) VALUES ('intruder')", c.user, c.password);
        EXPECT_EQ(r.error_text(), "Login failed for user '" + c.user + "'");
        EXPECT_EQ(r.find(RecErrorSource)->data, std::string("login", 6));
        // An empty password is skipped because find("") would match at position 0 in any response.
        if (!c.password.empty()) {
            EXPECT_EQ(last_bytes.find(c.password), std::string::npos);
        }
    }
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE name = 'intruder'"), "0");
}

TEST_F(Protocol, UsersAreAddedAndRemovedByCommand) {
    const std::string users = dir.file("DBAUSERS");
    struct stat info {};
    ASSERT_EQ(::stat(users.c_str(), &info), 0);
    // The users file is readable only by its owner, and the password "secret" given in SetUp does
    // not appear in it as plain text.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(dba_test::read_file(users).find("secret"), std::string::npos);

    // /adduser reads the password from standard input.
    ASSERT_EQ(shell("printf 'hunter2\\n' | " + program() + " /adduser eve"), 0);
    EXPECT_EQ(exec("SELECT 1", "eve", "hunter2").error_text(), "");
    ASSERT_EQ(shell(program() + " /deluser eve"), 0);
    EXPECT_NE(exec("SELECT 1", "eve", "hunter2").error_text(), "");
    // Removing a user who is already gone fails, as do a name holding ':' and an /adduser with no
    // password on input.
    EXPECT_NE(shell(program() + " /deluser eve 2>/dev/null"), 0);
    EXPECT_NE(shell("printf 'x\\n' | " + program() + " /adduser 'a:b' 2>/dev/null"), 0);
    EXPECT_NE(shell(program() + " /adduser nopassword </dev/null 2>/dev/null"), 0);
    // /exec with only one path exits with status 2.
    EXPECT_EQ(shell(program() + " /exec only-one 2>/dev/null"), 2);
}

TEST_F(Protocol, TheDemoLoginIsMadeOnceAndWorks) {
    ASSERT_EQ(shell(program() + " /setup-demo >/dev/null"), 0);
    const std::string ini = dir.file("WIN.INI");
    struct stat info {};
    ASSERT_EQ(::stat(ini.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "WIN.INI now holds a password";
    std::string text = dba_test::read_file(ini);
    for (const char* line : {"UserName=demo\r\n", "AutoStart=1\r\n", "OpenNew=1\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    auto at = text.find("UserPassword=");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of "UserPassword=", so the value runs from there to the CR; it must be 16
    // characters and must log in as demo.
    at += 13;
    std::string password = text.substr(at, text.find('\r', at) - at);
    EXPECT_EQ(password.size(), 16u);
    EXPECT_EQ(exec("SELECT 1", "demo", password).error_text(), "");

    // A second run keeps the login that is there.
    ASSERT_EQ(shell(program() + " /setup-demo >/dev/null"), 0);
    // The whole file is byte-for-byte the same, so a second run neither adds a new password nor
    // rewrites the old one.
    EXPECT_EQ(dba_test::read_file(ini), text);
}

TEST_F(Protocol, AHalfWrittenDemoLoginIsRepairedAndAReadOnlyWinIniReported) {
    const std::string ini = dir.file("WIN.INI");
    // What an interrupted first run of old left: a name without its password,
    // in a WIN.INI that others may read.
    dba_test::write_file(ini, "[TamorKy]\r\nUserName=demo\r\n[TamorDba]\r\nDatabase=" +
                                  dir.file("test.db") + "\r\n");
    ::chmod(ini.c_str(), 0644);
    ASSERT_EQ(shell(program() + " /setup-demo >/dev/null"), 0);
    struct stat info {};
    ASSERT_EQ(::stat(ini.c_str(), &info), 0);
    // The repair adds a working password and tightens the file mode to 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string text = dba_test::read_file(ini);
    auto at = text.find("UserPassword=");
    ASSERT_NE(at, std::string::npos) << text;
    at += 13;
    const std::string password = text.substr(at, text.find('\r', at) - at);
    EXPECT_EQ(exec("SELECT 1", "demo", password).error_text(), "");

    // A WIN.INI the user may not write stays as it is, and the user is told.
    dba_test::write_file(ini, "[windows]\r\ndevice=x\r\n");
    ::chmod(ini.c_str(), 0444);
    ASSERT_EQ(::stat(ini.c_str(), &info), 0);
    // The inode is recorded so the test can show the file was not replaced by a new one, for
    // example through a rename.
    const ino_t inode = info.st_ino;
    // A WIN.INI that cannot be written makes setup exit with status 1 and name the file and the OS
    // error on stderr.
    EXPECT_EQ(shell(program() + " /setup-demo >/dev/null 2>" + dir.file("err")), 1);
    EXPECT_NE(
        dba_test::read_file(dir.file("err")).find("cannot write " + ini + ": Permission denied"),
        std::string::npos)
        << dba_test::read_file(dir.file("err"));
    ::unlink(dir.file("err").c_str());
    ASSERT_EQ(::stat(ini.c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, inode);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(dba_test::read_file(ini), "[windows]\r\ndevice=x\r\n");
}

TEST_F(Protocol, AFileSizeLimitIsAWriteErrorNotTheEnd) {
    const std::string users = dir.file("DBAUSERS");
    const std::string before = dba_test::read_file(users);
    // No file may grow at all: the new users file cannot be written. The
    // messages go through a pipe, which the limit does not stop.
    std::FILE* out = ::popen(
        ("(ulimit -f 0; printf 'pw\\n' | " + program() + " /adduser eve) 2>&1; echo \"status=$?\"")
            .c_str(),
        "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    ::pclose(out);
    EXPECT_NE(text.find("cannot write " + users + ": File too large"), std::string::npos) << text;
    // Status 1 means the program exited through its own error handling rather than being ended by
    // a signal.
    EXPECT_NE(text.find("status=1\n"), std::string::npos) << "killed by the file-size signal?";
    // A failed write leaves the old users file exactly as it was.
    EXPECT_EQ(dba_test::read_file(users), before);
}

TEST_F(Protocol, AskedForHelpItPrintsItsUsage) {
    std::FILE* out = ::popen((program() + " /? 2>&1").c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    // A help request succeeds with status 0 and lists at least the /exec and /adduser forms.
    EXPECT_EQ(::pclose(out), 0);
    EXPECT_NE(text.find("/exec REQUEST RESPONSE"), std::string::npos);
    EXPECT_NE(text.find("/adduser NAME"), std::string::npos);
}

TEST_F(Protocol, TheSampleDatabaseIsMadeOnFirstUse) {
    // With no Database line in [TamorDba], the first request builds the sample database
    // DBASAMPL.DB in the Windows folder.
    write_ini("");
    auto r = exec(
        "SELECT d.name, count(*) AS staff FROM departments d JOIN employees e "
        "ON e.dept_id = d.dept_id GROUP BY d.name ORDER BY d.name");
    ASSERT_EQ(r.error_text(), "");
    // The grouped join returns five rows, one for each department that has staff.
    EXPECT_EQ(r.word(RecCounts, 2, 4), 5u);
    EXPECT_NE(dba_test::decode_text(r.find(RecText)->data).find("Warehouse"), std::string::npos);
    EXPECT_TRUE(dba_test::file_exists(dir.file("DBASAMPL.DB")));
    // order_totals must exist in the sample database as well.
    r = exec("SELECT count(*) FROM order_totals");
    EXPECT_EQ(r.error_text(), "");
}

}  // namespace
