/*
 * Drives dba::answer_request directly, without a separate process, so the tests can swap its write
 * primitive, set the query timeout and share an EngineSessions between requests. SetUp adds user
 * adam, fills t with 3000 rows and writes a request that inserts one row and selects every row.
 * With that many rows the answer is long enough that a small simulated disk cannot hold it. The
 * outcome reports whether a response was written, whether the request succeeded, and the error and
 * summary text. The tests check short error answers on a full disk, the whole-request timeout, how
 * statements are taken from the text, which request files get deleted, and what a kept session
 * must still check.
 */
#include "core/answer.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "core/engine_sessions.h"
#include "core/user_store.h"
#include "dba/support/exchange_files.h"
#include "platform/kernel/dos/temp_directory.h"

namespace {

class Answer : public ::testing::Test {
protected:
    void SetUp() override {
        // UserStore::add answers "" on success; the tests later call it again to change adam's
        // password.
        ASSERT_EQ(dba::UserStore(dir.file("users")).add("adam", "pw"), "");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file("test.db").c_str(), &db), SQLITE_OK);
        // The recursive CTE numbers 1 to 3000, so t holds ids 1 to 3000 named "row 1" to "row
        // 3000".
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 3000) INSERT INTO t SELECT i, 'row ' || i FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        options.settings.database = dir.file("test.db");
        options.users_path = dir.file("users");
        dba_test::write_file(dir.file("req"), dba_test::request_bytes("adam", "pw", query));
    }

    // Takes a byte limit; answers a write primitive of a disk full beyond it.
    static dba::PwriteFn disk_of(off_t limit) {
        // Below the limit a write is cut to the room that is left, a short write; at or past the
        // limit it fails with ENOSPC. With a limit of 20000, 8192 bytes at offset 16384 write 3616
        // and the next write fails.
        return [limit](int fd, const void* data, std::size_t size, off_t offset) -> ssize_t {
            if (offset >= limit) {
                errno = ENOSPC;
                return -1;
            }
            std::size_t room = static_cast<std::size_t>(limit - offset);
            return ::pwrite(fd, data, size < room ? size : room, offset);
        };
    }

    dba_test::TempDir dir;
    dba::AnswerOptions options;
    std::string query = "INSERT INTO t(name) VALUES ('new'); SELECT * FROM t";
};

TEST_F(Answer, AFullDiskGivesAShortErrorAnswer) {
    options.write = disk_of(20000);
    // The full answer of 3001 rows does not fit in 20000 bytes, but a short error answer does.
    auto outcome = dba::answer_request(dir.file("req"), dir.file("resp"), options);
    ASSERT_TRUE(outcome.written) << outcome.error;
    EXPECT_FALSE(outcome.succeeded);
    auto response = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
    EXPECT_NE(response.error_text().find("No space left on device"), std::string::npos);
    // The error source is "response", 9 bytes with its NUL, so the error came from writing the
    // answer, not from the query.
    EXPECT_EQ(response.find(RecErrorSource)->data, std::string("response", 9));
    EXPECT_EQ(response.find(RecText), nullptr);
    // The database is whole and usable.
    options.write = {};
    dba_test::write_file(dir.file("req"),
                         dba_test::request_bytes("adam", "pw", "SELECT count(*) FROM t"));
    ASSERT_TRUE(dba::answer_request(dir.file("req"), dir.file("resp"), options).succeeded);
    response = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
    // 3001 rows: the insert from the failed request stayed committed even though its answer could
    // not be written.
    EXPECT_NE(dba_test::decode_text(response.find(RecText)->data).find("3001"), std::string::npos);
}

TEST_F(Answer, ADiskTooFullForAnyAnswerLeavesNoFile) {
    // Not even an error answer fits in 30 bytes, so the outcome carries the error itself.
    options.write = disk_of(30);
    auto outcome = dba::answer_request(dir.file("req"), dir.file("resp"), options);
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.error.find("No space left on device"), std::string::npos);
    std::size_t files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Only the three files made in SetUp remain, so neither a partial response nor any temporary
    // file was left behind.
    EXPECT_EQ(files, 3u);  // users, test.db, req
}

TEST_F(Answer, TheSameAnswerSucceedsOnARoomyDisk) {
    auto outcome = dba::answer_request(dir.file("req"), dir.file("resp"), options);
    ASSERT_TRUE(outcome.succeeded);
    auto response = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
    EXPECT_EQ(response.word(RecCounts, 1, 4), 1u);     // inserted
    EXPECT_EQ(response.word(RecCounts, 2, 4), 3001u);  // selected
    // delete_request was left unset, so the request file is kept after a successful answer.
    EXPECT_TRUE(dba_test::file_exists(dir.file("req")));
}

// Takes a count; answers a query of that many "SELECT 1;" statements.
std::string many_statements(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "SELECT 1;";
    return text;
}

TEST_F(Answer, QueryTimeoutBoundsTheWholeRequestNotEachStatement) {
    // Each statement is far too short to be stopped by itself; together they
    // run far longer than the bound.
    const int count = 300000;
    dba_test::write_file(dir.file("req"),
                         dba_test::request_bytes("adam", "pw", many_statements(count)));
    // A 50 ms bound on the whole request; 300000 statements together take much longer.
    options.settings.query_timeout_ms = 50;
    auto outcome = dba::answer_request(dir.file("req"), dir.file("resp"), options);
    ASSERT_TRUE(outcome.written);
    auto response = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
    EXPECT_NE(response.error_text().find("QueryTimeout"), std::string::npos)
        << response.error_text();
    EXPECT_EQ(response.find(RecText), nullptr) << "no table";
    ASSERT_NE(response.find(RecErrorSource), nullptr);
    const std::string source = response.find(RecErrorSource)->data;
    ASSERT_EQ(source.rfind("statement ", 0), 0u) << source;
    // substr(10) skips "statement "; the number must be below the count, so the run was stopped
    // partway through.
    EXPECT_LT(std::stoi(source.substr(10)), count);
}

TEST_F(Answer, StatementsAreTakenFromTheTextWithoutCopyingItsRest) {
    // The engine is handed the text once: no statement makes it copy the
    // rest of the text (which made long requests take quadratic time).
    const std::string text = many_statements(20000);  // 180,000 bytes
    dba_test::write_file(dir.file("req"), dba_test::request_bytes("adam", "pw", text));
    int current = 0, largest = 0;
    // A last argument of 1 resets SQLite's record of the largest allocation, so only the
    // allocations of this request are measured.
    sqlite3_status(SQLITE_STATUS_MALLOC_SIZE, &current, &largest, 1);
    auto outcome = dba::answer_request(dir.file("req"), dir.file("resp"), options);
    ASSERT_TRUE(outcome.succeeded) << outcome.summary;
    sqlite3_status(SQLITE_STATUS_MALLOC_SIZE, &current, &largest, 0);
    // Copying the rest of the text for each statement would need close to the whole 180,000 bytes;
    // the bound is a quarter of that, 45,000.
    EXPECT_LT(largest, static_cast<int>(text.size() / 4)) << "largest allocation";
}

TEST_F(Answer, AServedRequestIsDeletedOnlyFromThePrivateTemporaryFolder) {
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    std::string folder;
    ASSERT_EQ(kernel::private_temp_directory(folder), 0);
    const std::string request = dba_test::read_file(dir.file("req"));
    dba_test::write_file(folder + "/~KY0001.TMP", request);
    std::filesystem::create_symlink(dir.file("req"), folder + "/~KY0002.TMP");
    ASSERT_EQ(::mkfifo((folder + "/~KY0003.TMP").c_str(), 0600), 0);
    // With delete_request set, a request is removed only when it is a regular file directly inside
    // the private folder.
    options.delete_request = true;
    struct Case {
        const char* what;
        std::string path;
        bool runs, deleted;
    } const cases[] = {
        {"a user's file elsewhere", dir.file("req"), true, false},
        {"a link in the folder", folder + "/~KY0002.TMP", true, false},
        {"a FIFO in the folder: not waited on", folder + "/~KY0003.TMP", false, false},
        {"a request in the folder", folder + "/~KY0001.TMP", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto outcome = dba::answer_request(c.path, dir.file("resp"), options);
        // Every case, even the refused FIFO, still gets a response file.
        EXPECT_TRUE(outcome.written);
        EXPECT_EQ(outcome.succeeded, c.runs) << outcome.summary;
        struct stat st {};
        EXPECT_EQ(::lstat(c.path.c_str(), &st) != 0, c.deleted);
    }
    // The user's own request file, which the link also points to, comes through unchanged.
    EXPECT_EQ(dba_test::read_file(dir.file("req")), request);
    ::unsetenv("TMPDIR");
}

TEST_F(Answer, AKeptDatabaseSessionStillChecksTheLoginAndFollowsTheFile) {
    ASSERT_GE(sodium_init(), 0);
    // Every request below passes through the same sessions object, so the database session can
    // stay open from one request to the next.
    dba::EngineSessions sessions;
    options.sessions = &sessions;
    // Writes a request, answers it, and returns the decoded table on success or the error text on
    // failure.
    const auto ask = [&](const char* password, const char* text) {
        dba_test::write_file(dir.file("req"), dba_test::request_bytes("adam", password, text));
        auto outcome = dba::answer_request(dir.file("req"), dir.file("resp"), options);
        EXPECT_TRUE(outcome.written) << outcome.error;
        auto response = dba_test::parse_response(dba_test::read_file(dir.file("resp")));
        return outcome.succeeded ? dba_test::decode_text(response.find(RecText)->data)
                                 : response.error_text();
    };
    EXPECT_NE(ask("pw", "SELECT count(*) FROM t").find("3000"), std::string::npos);
    EXPECT_EQ(ask("wrong", "SELECT count(*) FROM t"), "Login failed for user 'adam'");
    // Adding adam again replaces his password: the kept session must check "new" and refuse "pw".
    ASSERT_EQ(dba::UserStore(dir.file("users")).add("adam", "new"), "");
    EXPECT_EQ(ask("pw", "SELECT count(*) FROM t"), "Login failed for user 'adam'");
    EXPECT_NE(ask("new", "SELECT count(*) FROM t").find("3000"), std::string::npos);

    // Another database file put in the place of the first one is the one asked.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("other.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES ('other');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The rename replaces the database file under the same path, so the next request reads the new
    // file and not the one that was open before.
    std::filesystem::rename(dir.file("other.db"), dir.file("test.db"));
    EXPECT_NE(ask("new", "SELECT x FROM t").find("other"), std::string::npos);
}

}  // namespace
