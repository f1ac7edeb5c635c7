/*
 * Runs a QueryWorker against a temporary SQLite database and user file. A submitted request is
 * answered on the worker's thread, and the callback gets the outcome and the caller's tag. The
 * request file is removed and the query enters the recent list. The worker also refuses a second
 * request while busy, and destroying it cancels a query that cannot end on its own, which still
 * leaves a response naming the cancellation.
 */
#include "core/query_worker.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <future>

#include "core/user_store.h"
#include "dba/support/exchange_files.h"
#include "platform/kernel/dos/temp_directory.h"

namespace {

class Worker : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty answer means the user was added; request() writes the same name and password.
        ASSERT_EQ(dba::UserStore(dir.file("users")).add("adam", "pw"), "");
        sqlite3* db = nullptr;
        sqlite3_open(dir.file("test.db").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t(a); INSERT INTO t VALUES (1), (2);", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        // Served requests live in the private temporary folder.
        ::setenv("TMPDIR", dir.path().c_str(), 1);
        // TMPDIR is set first so the private folder is made under dir; 0 means requests_ was
        // filled.
        ASSERT_EQ(kernel::private_temp_directory(requests_), 0);
    }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    dba::AnswerOptions options() {
        dba::AnswerOptions o;
        o.settings.database = dir.file("test.db");
        o.settings.query_timeout_ms = 0;  // only cancelling stops a query
        o.users_path = dir.file("users");
        return o;
    }

    // Takes a query; writes a request for it and answers its path.
    std::string request(const std::string& text) {
        // The static counter numbers files req1, req2 and so on, so no two requests in one process
        // share a path.
        static int n = 0;
        std::string path = requests_ + "/req" + std::to_string(++n);
        dba_test::write_file(path, dba_test::request_bytes("adam", "pw", text));
        return path;
    }

    dba_test::TempDir dir;
    std::string requests_;
    dba::RecentQueries recent;
};

TEST_F(Worker, AnswersOneQueryAtATimeAndRemovesTheRequest) {
    // The promise carries the callback's arguments from the worker's thread to the test, and get()
    // blocks until the worker has reported.
    std::promise<std::pair<dba::AnswerOutcome, std::uintptr_t>> finished;
    dba::QueryWorker worker([this] { return options(); },
                            [&](const dba::AnswerOutcome& outcome, std::uintptr_t tag) {
                                finished.set_value({outcome, tag});
                            },
                            recent);
    EXPECT_FALSE(worker.busy());
    const std::string response = dba::reserve_response_path(dir.path());
    ASSERT_NE(response, "");
    const std::string req = request("SELECT count(*) FROM t");
    ASSERT_TRUE(worker.submit(req, response, 42));
    auto [outcome, tag] = finished.get_future().get();
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(tag, 42u);
    EXPECT_FALSE(dba_test::file_exists(req));
    auto r = dba_test::parse_response(dba_test::read_file(response));
    EXPECT_EQ(r.word(RecCounts, 2, 4), 1u);
    ASSERT_EQ(recent.list().size(), 1u);
    EXPECT_EQ(recent.list()[0].user, "adam");
}

TEST_F(Worker, IsBusyWhileAQueryRunsAndCancelsItWhenItEnds) {
    std::promise<dba::AnswerOutcome> finished;
    const std::string response = dir.file("resp");
    {
        dba::QueryWorker worker(
            [this] { return options(); },
            [&](const dba::AnswerOutcome& outcome, std::uintptr_t) { finished.set_value(outcome); },
            recent);
        ASSERT_TRUE(worker.submit(request("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT "
                                          "x + 1 FROM c) SELECT count(*) FROM c"),
                                  response, 1));
        EXPECT_TRUE(worker.busy());
        // Refused while busy, so nothing may appear at "other"; this is checked after the block.
        EXPECT_FALSE(worker.submit(request("SELECT 1"), dir.file("other"), 2));
    }
    // The callback still fires for the cancelled query, so this wait returns once the worker is
    // gone.
    auto outcome = finished.get_future().get();
    EXPECT_FALSE(outcome.succeeded);
    auto r = dba_test::parse_response(dba_test::read_file(response));
    EXPECT_NE(r.error_text().find("cancelled"), std::string::npos);
    EXPECT_FALSE(dba_test::file_exists(dir.file("other")));
}

}  // namespace
