/*
 * Feeds the dba program requests it must refuse and checks that it still exits with status 0 and
 * writes an error answer rather than hanging or failing silently. Each test runs against the
 * private Windows folder, users file and three-row table that DbaProgram sets up, with
 * QueryTimeout=1 and LockWait=100 in WIN.INI. The cases cover malformed request bytes, special
 * files as requests, queries that run too long, and databases that are locked, corrupt, missing,
 * read-only or of an engine the program does not support. Tests that touch the database also check
 * that its file is left as it was.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "dba_fixture.h"

namespace {

using BadInput = DbaProgram;

// Every case below is built from one valid request for adam, so each one has exactly one defect.
TEST_F(BadInput, MalformedRequestsGetAnErrorAnswer) {
    const std::string good = dba_test::request_bytes("adam", "secret", "SELECT 1");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"truncated", good.substr(0, good.size() - 3)},
        {"garbage", "this is not an exchange file"},
        {"version 2", good.substr(0, 6) + std::string("\2\0", 2) + good.substr(8)},
        {"loop", good.substr(0, 10) + std::string("\0\0\0\0", 4) + good.substr(14)},
    };
    for (const auto& c : cases) {
        // exec_bytes runs /exec directly, with no login check of its own, and answers "" when no
        // response file was written.
        std::string bytes = exec_bytes(c.bytes);
        EXPECT_EQ(exit_code, 0) << c.name;
        auto r = dba_test::parse_response(bytes);
        EXPECT_NE(r.error_text().find("The request is not valid"), std::string::npos) << c.name;
        // The error source is "request" with its NUL terminator, 8 bytes, which tells these
        // refusals apart from login or statement errors.
        EXPECT_EQ(r.find(RecErrorSource)->data, std::string("request", 8)) << c.name;
        EXPECT_NE(r.find(RecErrorLine), nullptr);
        EXPECT_NE(r.find(RecErrorSpan), nullptr);
    }
    // A request file that does not exist at all.
    exit_code = shell(program() + " /exec '" + dir.file("absent") + "' '" + dir.file("resp") + "'");
    EXPECT_EQ(exit_code, 0);
    auto r = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
    EXPECT_NE(r.error_text().find("cannot open"), std::string::npos);
}

TEST_F(BadInput, AFifoOrADeviceIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    // A FIFO with no writer would block an open or read, and /dev/zero would never reach end of
    // file; both must be turned down from the file type alone.
    for (const std::string& request : {dir.file("pipe"), std::string("/dev/zero")}) {
        SCOPED_TRACE(request);
        ::unlink(dir.file("resp").c_str());
        // A reader that waited on the FIFO would be stopped by timeout (124).
        exit_code = shell("timeout 30 " + program() + " /exec '" + request + "' '" +
                          dir.file("resp") + "'");
        EXPECT_EQ(exit_code, 0);
        auto r = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
        EXPECT_NE(r.error_text().find("not a regular file"), std::string::npos) << r.error_text();
    }
    // The FIFO is still there and still a FIFO, so the refusal neither removed nor replaced it.
    struct stat st {};
    EXPECT_EQ(::lstat(dir.file("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(BadInput, AQueryThatNeverEndsIsStopped) {
    // The recursive CTE has no stopping condition, so only the one-second QueryTimeout from the
    // fixture can end it.
    auto r = exec(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
        "SELECT count(*) FROM c");
    EXPECT_NE(r.error_text().find("QueryTimeout"), std::string::npos) << r.error_text();
    // A stopped query sends no table at all, not a partial one.
    EXPECT_EQ(r.find(RecText), nullptr);
}

TEST_F(BadInput, ARequestOfManyShortStatementsIsStoppedAsAWhole) {
    // A million statements, each too short to be stopped by itself; the
    // one-second QueryTimeout bounds them together.
    std::string text;
    for (int i = 0; i < 1000000; ++i)
        text += "SELECT 1;";
    auto r = exec(text);
    EXPECT_NE(r.error_text().find("QueryTimeout"), std::string::npos) << r.error_text();
    EXPECT_EQ(r.find(RecText), nullptr);
}

TEST_F(BadInput, ALockedDatabaseIsReportedAndLosesNothing) {
    // A second connection holds an exclusive transaction, so the program's insert meets a lock it
    // can wait on for LockWait (100) and then gives up.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("test.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; INSERT INTO t(name) VALUES ('held')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    auto r = exec("INSERT INTO t(name) VALUES ('blocked')");
    EXPECT_NE(r.error_text().find("locked"), std::string::npos) << r.error_text();
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    // The fixture's ids are 1, 2 and 10, so rows with id > 10 are the holder's 'held' alone; a
    // 'blocked' row would show up in the list.
    EXPECT_EQ(value("SELECT group_concat(name) FROM t WHERE id > 10"), "held");
}

TEST_F(BadInput, ACorruptDatabaseIsReportedAndLeftAsItIs) {
    // 8192 bytes of 'J' have no SQLite header, so opening them fails with "not a database";
    // afterwards the bytes must be unchanged.
    const std::string junk(8192, 'J');
    dba_test::write_file(dir.file("test.db"), junk);
    auto r = exec("SELECT * FROM t");
    EXPECT_NE(r.error_text().find("not a database"), std::string::npos) << r.error_text();
    EXPECT_EQ(dba_test::read_file(dir.file("test.db")), junk);
}

TEST_F(BadInput, AMissingDatabaseIsNotCreated) {
    // Database names a file that does not exist; the program has to report it instead of letting
    // SQLite create an empty one.
    write_ini("Database=" + dir.file("typo.db") + "\r\n");
    auto r = exec("SELECT 1");
    EXPECT_NE(r.error_text().find("Cannot open the database"), std::string::npos);
    EXPECT_FALSE(dba_test::file_exists(dir.file("typo.db")));
}

TEST_F(BadInput, AReadOnlyDatabaseAnswersReadsAndRefusesWrites) {
    const std::string db = dir.file("test.db");
    ASSERT_EQ(::chmod(db.c_str(), 0444), 0);
    bool immutable = false;
    // access passes for root despite mode 0444, so the file is made immutable instead; the test is
    // skipped when even that is not possible.
    if (::access(db.c_str(), W_OK) == 0) {  // permissions do not bind root: pin the file
        immutable = shell("chattr +i '" + db + "' 2>/dev/null") == 0;
        if (!immutable) GTEST_SKIP() << "cannot make the database read-only for this user";
    }
    const std::string before = dba_test::read_file(db);
    EXPECT_EQ(exec("SELECT count(*) FROM t").error_text(), "");
    auto r = exec("INSERT INTO t(name) VALUES ('x')");
    EXPECT_NE(r.error_text().find("readonly"), std::string::npos) << r.error_text();
    EXPECT_EQ(dba_test::read_file(db), before);
    // The immutable flag is cleared again so the temporary folder can be removed.
    if (immutable) shell("chattr -i '" + db + "'");
}

TEST_F(BadInput, AnUnknownEngineIsReported) {
    // An engine name the program does not know must be reported before any statement runs.
    write_ini("Engine=Oracle\r\n");
    EXPECT_NE(exec("SELECT 1").error_text().find("not supported"), std::string::npos);
}

}  // namespace
