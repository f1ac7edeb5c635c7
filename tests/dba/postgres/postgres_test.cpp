// What only the PostgreSQL engine has: the server's types, its logins, its
// connections kept between queries and made again when they break.
#include <sodium.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

#include <algorithm>
#include <future>
#include <thread>

#include <libpq-fe.h>

#include "core/answer.h"
#include "core/postgres_engine.h"
#include "core/query_worker.h"
#include "core/sql_syntax.h"
#include "engine_fixture.h"

namespace dba_test {
namespace {

using Postgres = EngineProgram;

TEST_P(Postgres, ValuesShowByTheirTypes) {
    // Numbers (by type) are right-aligned, NULL too in a column of numbers;
    // bytea shows as hex cut to the width; dates, times and booleans as the
    // server writes them.
    auto r = exec(
        "SELECT 7::int2 AS a, 12345678901::int8 AS b, 2.50::numeric AS c, 0.5::float8 AS d, "
        "NULL::int AS e, '\\x00ff10'::bytea AS f, decode(repeat('ab', 30), 'hex') AS g, "
        "date '2024-02-29' AS h, time '13:05:00' AS i, true AS j, 'x'::text AS k");
    ASSERT_EQ(r.error_text(), "");
    ASSERT_NE(r.find(7), nullptr);
    EXPECT_EQ(
        decode_text(r.find(7)->data),
        "a            b     c    d  e     f          g                                         "
        "h           i         j  k\r\n"
        "-  -----------  ----  ---  ----  ---------  ----------------------------------------"
        "  ----------  --------  -  -\r\n"
        "7  12345678901  2.50  0.5  NULL  X'00FF10'  X'ABABABABABABABABABABABABABABABABABA..."
        "  2024-02-29  13:05:00  t  x\r\n");
}

TEST_P(Postgres, ExpectedTokensComeOnlyWhereTheServerFailedAtTheSameToken) {
    // The DBA's grammar stops at the cast; the server takes FORM for an
    // alias and stops at t: no list.
    auto r = exec("SELECT 1::int FORM t");
    EXPECT_NE(r.error_text().find("syntax error"), std::string::npos) << r.error_text();
    EXPECT_EQ(r.word(9, 1), 19u);
    EXPECT_EQ(r.word(9, 2), 1u);
    EXPECT_EQ(r.find(1), nullptr);
    // Dollar quotes and nested comments are split as the server splits them.
    r = exec("/* a /* b */ c */ SELECT $$x;y$$ AS v;\r\nSELECT * FORM t");
    EXPECT_EQ(r.word(9, 0), 2u);
    EXPECT_EQ(r.word(9, 1), 49u);
    EXPECT_EQ(r.word(4, 0), 2u);
    auto tokens = r.expected();
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), "FROM"), tokens.end());
    // Only SQLite takes these after a bare *: PostgreSQL needs its FROM first.
    for (const char* never : {"GLOB", "WHERE", "end of query"})
        EXPECT_EQ(std::find(tokens.begin(), tokens.end(), never), tokens.end()) << never;
}

// Every token the grammar lists in the PostgreSQL dialect must get past the
// server's parser at that point: either it parses on (and at most finds the
// text incomplete or a name unknown), or it fails at a later token.
TEST_P(Postgres, EveryListedTokenIsOneTheServerAccepts) {
    PGconn* c = PQconnectdb(cluster().connection(database).c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK);
    PQclear(PQexec(c, "CREATE TABLE u(a int, b int)"));
    auto spelling = [](const std::string& token) -> std::string {
        if (token == "identifier") return "x";
        if (token == "string") return "'s'";
        if (token == "number") return "1";
        if (token == "parameter") return "$1";
        if (token == "end of query") return "";
        return token;
    };
    const char* texts[] = {
        "SELECT * FORM u",
        "SELECT a FROM u WHERE",
        "INSERT INTO u VALUES (1, 2",
        "CREATE TABLE v (a INT,)",
        "DELETE u",
        "UPDATE u SET a = 1 WHER a",
        "SELECT a BETWEEN 1 FROM u",
        "SELECT 1; DROP u",
        "SELECT a FROM u x y",
        "SELECT CASE a WHEN 1 END",
        "CREATE INDEX i ON u (a b)",
        "SELECT count(* FROM u",
        "INSERT u",
        "BEGIN x",
        "SELECT a FROM u WHERE a b",
    };
    for (const char* text : texts) {
        auto report = dba::check_syntax(text, dba::SqlDialect::PostgreSQL);
        ASSERT_FALSE(report.ok) << text;
        ASSERT_FALSE(report.expected.empty()) << text;
        // Only the statement that failed matters.
        const std::string whole = std::string(text).substr(0, report.offset);
        const std::size_t begin = whole.rfind(';') == std::string::npos ? 0 : whole.rfind(';') + 1;
        const std::string prefix = whole.substr(begin);
        for (const auto& token : report.expected) {
            const std::string candidate = prefix + " " + spelling(token);
            PGresult* r = PQprepare(c, "", candidate.c_str(), 0, nullptr);
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const char* position = PQresultErrorField(r, PG_DIAG_STATEMENT_POSITION);
            const std::size_t at = position ? std::strtoul(position, nullptr, 10) - 1 : 0;
            const bool rejected = state && std::string(state) == "42601" && at <= prefix.size() &&
                                  !spelling(token).empty();
            EXPECT_FALSE(rejected) << text << " with " << token << ": " << PQresultErrorMessage(r);
            PQclear(r);
        }
    }
    PQfinish(c);
}

TEST_P(Postgres, WithDbaLoginsTheDbaConnectsAsItsOwnRole) {
    // The DBA's own role, its password in the standard password file; KY's
    // users are the DBA's users file.
    ASSERT_EQ(cluster().sql("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                            "'dbarole') THEN CREATE ROLE dbarole LOGIN PASSWORD 'rolepw'; END IF; "
                            "END$$"),
              "");
    ASSERT_EQ(sql("GRANT ALL ON t TO dbarole"), "");
    write_file(dir.file("pgpass"), "*:*:*:dbarole:rolepw\n");
    ::chmod(dir.file("pgpass").c_str(), 0600);
    write_ini("Login=Dba\r\nConnection=" + cluster().server(database) +
              " user=dbarole passfile=" + dir.file("pgpass") + "\r\n");
    EXPECT_EQ(exec("SELECT 1").error_text(), "Login failed for user 'adam'");  // not in DBAUSERS
    ASSERT_EQ(shell("printf 'secret\\n' | " + program() + " /adduser adam"), 0);
    auto r = exec("SELECT current_user AS who");
    ASSERT_EQ(r.error_text(), "");
    EXPECT_EQ(decode_text(r.find(7)->data), "who\r\n-------\r\ndbarole\r\n");
    EXPECT_EQ(exec("SELECT 1", "adam", "wrong").error_text(), "Login failed for user 'adam'");
}

TEST_P(Postgres, TheWindowShowsServerDatabaseAndRoleNeverThePassword) {
    struct Case {
        std::string connection, login, shown;
    } cases[] = {
        {"postgresql://kyrole:S3cret@db.example:6543/sales?sslmode=verify-full", "Dba",
         "server db.example:6543, database sales, role kyrole"},
        {"host=db.example dbname=sales user=kyrole password=S3cret", "Server",
         "server db.example, database sales, each user's own role"},
        {"", "Dba", "(no Connection set)"},
    };
    for (const auto& c : cases) {
        dba::DbaSettings settings;
        settings.connection = c.connection;
        settings.login = c.login;
        std::string shown = dba::PostgresEngine::describe(settings);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(shown.find("S3cret"), std::string::npos);
    }
}

TEST_P(Postgres, AMillionRowsStreamWithBoundedMemory) {
    write_ini("QueryTimeout=120\r\n");
    write_file(dir.file("req"), request_bytes("adam", "secret",
                                              "SELECT g AS n, 'row number ' || g AS label FROM "
                                              "generate_series(1, 1000000) g"));
    // The DBA as a child of its own, so that its peak memory can be read.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(DBA_EXECUTABLE, "dba", "/exec", dir.file("req").c_str(), dir.file("resp").c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const long peak_kib = usage.ru_maxrss;
    std::printf("the DBA's peak memory for 1,000,000 rows: %ld KiB\n", peak_kib);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine (256 MB): the figure
    // says nothing of the rows here.
#else
    EXPECT_LT(peak_kib, 64 * 1024) << "the rows were held in memory";
#endif
    auto r = parse_response(read_file(dir.file("resp")));
    ASSERT_EQ(r.error_text(), "");
    EXPECT_EQ(r.word(5, 2, 4), 1000000u);
    const std::string& text = r.find(7)->data;
    EXPECT_NE(text.find("1000000  row number 1000000\r\n"), std::string::npos);
}

TEST_P(Postgres, TlsIsVerifiedAgainstTheAuthorityNamed) {
    static PgCluster tls(true);
    if (!tls.ok()) GTEST_SKIP() << "no TLS cluster: " << tls.why();
    tls.sql(
        "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'adam') THEN "
        "CREATE ROLE adam LOGIN PASSWORD 'secret'; END IF; END$$");
    struct Case {
        std::string authority;
        std::string error;  // part of the error text; "" for success
    } cases[] = {
        {tls.ca_file(), ""},
        {tls.other_ca_file(), "Cannot connect to the server: "},
    };
    for (const auto& c : cases) {
        write_ini("Connection=" + tls.tcp_server("postgres") +
                  " sslmode=verify-full sslrootcert=" + c.authority + "\r\n");
        auto r = exec("SELECT ssl::text AS tls FROM pg_stat_ssl WHERE pid = pg_backend_pid()");
        if (c.error.empty()) {
            ASSERT_EQ(r.error_text(), "");
            EXPECT_EQ(decode_text(r.find(7)->data), "tls\r\n----\r\ntrue\r\n");
        } else {
            EXPECT_NE(r.error_text().find(c.error), std::string::npos) << r.error_text();
            EXPECT_NE(r.error_text().find("certificate verify failed"), std::string::npos)
                << r.error_text();
            EXPECT_EQ(r.find(3)->data, std::string("database", 9));
        }
    }
}

// The serving DBA's way: one session per user, kept between queries.
class KeptSessions : public EngineProgram {
protected:
    Response answer(const std::string& text, const std::string& password = "secret") {
        write_file(dir.file("req"), request_bytes("adam", password, text));
        dba::AnswerOptions options;
        options.settings = dba::read_settings();
        options.users_path = dir.file("DBAUSERS");
        options.sessions = &sessions;
        dba::AnswerOutcome outcome =
            dba::answer_request(dir.file("req"), dir.file("resp"), options);
        EXPECT_TRUE(outcome.written) << outcome.error;
        return parse_response(read_file(dir.file("resp")));
    }
    std::string backend() {
        auto r = answer("SELECT pg_backend_pid() AS p");
        return r.find(7) ? decode_text(r.find(7)->data) : r.error_text();
    }
    dba::EngineSessions sessions;
};

TEST_P(KeptSessions, AConnectionIsKeptAndMadeAgainWhenItBreaks) {
    ASSERT_GE(sodium_init(), 0);
    const std::string first = backend();
    EXPECT_EQ(backend(), first) << "the connection was kept";
    // Another password is checked by the server again, on a new connection.
    EXPECT_EQ(answer("SELECT 1", "wrong").error_text(), "Login failed for user 'adam'");
    const std::string second = backend();
    EXPECT_NE(second, first);

    // A server restarted between two queries: the next query connects again.
    ASSERT_TRUE(cluster().restart());
    const std::string third = backend();
    EXPECT_NE(third.find("p\r\n"), std::string::npos) << "[" << third << "]";
    EXPECT_NE(third, second);

    // A connection that breaks under a running query: that query gets a
    // clear error, the next one connects again.
    auto running = std::async(std::launch::async, [&] { return answer("SELECT pg_sleep(20)"); });
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = cluster().value(
                    "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                    "WHERE query = 'SELECT pg_sleep(20)'") == "1";
    }
    ASSERT_TRUE(ended);
    auto r = running.get();
    EXPECT_NE(r.error_text().find("The connection to the server was lost"), std::string::npos)
        << r.error_text();
    EXPECT_NE(r.error_text().find("the next query connects again"), std::string::npos);
    EXPECT_EQ(answer("SELECT 1").error_text(), "");
}

TEST_P(KeptSessions, CancelStopsTheStatementOnTheServer) {
    ASSERT_GE(sodium_init(), 0);
    std::promise<dba::AnswerOutcome> first, second;
    int answered = 0;
    dba::RecentQueries recent;
    dba::QueryWorker worker(
        [this] {
            dba::AnswerOptions options;
            options.settings = dba::read_settings();
            options.users_path = dir.file("DBAUSERS");
            return options;
        },
        [&](const dba::AnswerOutcome& outcome, std::uintptr_t) {
            (answered++ == 0 ? first : second).set_value(outcome);
        },
        recent);
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    write_file(dir.file("req1"), request_bytes("adam", "secret", "SELECT pg_sleep(30)"));
    ASSERT_TRUE(worker.submit(dir.file("req1"), dir.file("resp1"), 1));
    bool on_server = false;
    for (int i = 0; i < 200 && !on_server; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        on_server = cluster().value(
                        "SELECT count(*) FROM pg_stat_activity WHERE query = "
                        "'SELECT pg_sleep(30)' AND state = 'active'") == "1";
    }
    ASSERT_TRUE(on_server);
    worker.cancel();
    EXPECT_FALSE(first.get_future().get().succeeded);
    auto r = parse_response(read_file(dir.file("resp1")));
    EXPECT_EQ(r.error_text(), "The query was cancelled");
    EXPECT_EQ(cluster().value("SELECT count(*) FROM pg_stat_activity WHERE query = "
                              "'SELECT pg_sleep(30)' AND state = 'active'"),
              "0");
    // The connection stays and serves the next query.
    write_file(dir.file("req2"), request_bytes("adam", "secret", "SELECT 1"));
    ASSERT_TRUE(worker.submit(dir.file("req2"), dir.file("resp2"), 2));
    EXPECT_TRUE(second.get_future().get().succeeded);
    ::unsetenv("TMPDIR");
}

TEST_P(KeptSessions, ADbaThatEndsMidQueryLeavesNoStatementRunning) {
    ASSERT_GE(sodium_init(), 0);
    std::promise<dba::AnswerOutcome> finished;
    dba::RecentQueries recent;
    const std::string active =
        "SELECT count(*) FROM pg_stat_activity WHERE query = 'SELECT pg_sleep(30)' AND state = "
        "'active'";
    {
        dba::QueryWorker worker(
            [this] {
                dba::AnswerOptions options;
                options.settings = dba::read_settings();
                options.users_path = dir.file("DBAUSERS");
                return options;
            },
            [&](const dba::AnswerOutcome& outcome, std::uintptr_t) { finished.set_value(outcome); },
            recent);
        write_file(dir.file("req1"), request_bytes("adam", "secret", "SELECT pg_sleep(30)"));
        ASSERT_TRUE(worker.submit(dir.file("req1"), dir.file("resp1"), 1));
        bool on_server = false;
        for (int i = 0; i < 200 && !on_server; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            on_server = cluster().value(active) == "1";
        }
        ASSERT_TRUE(on_server);
    }  // the DBA ends: its worker goes, with its sessions
    EXPECT_EQ(finished.get_future().get().summary, "The query was cancelled");
    EXPECT_EQ(cluster().value(active), "0");
}

INSTANTIATE_TEST_SUITE_P(Engine, Postgres, ::testing::Values("PostgreSQL"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Engine, KeptSessions, ::testing::Values("PostgreSQL"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace dba_test
