// Measures what the DBA adds to a query: answering a request for a 2,000-row,
// 5-column table (reading the request, checking the login, running the query,
// spooling and formatting the table, writing and renaming the response file)
// against SQLite stepping through the same rows in-process. Prints the ratio.
// Also: how a request of many short statements scales with their number.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/answer.h"
#include "core/user_store.h"
#include "dba_exchange.h"

namespace {

const char* const kQuery = "SELECT id, name, city, amount, ordered FROM sales ORDER BY id";

// The temporary directory with the database, the users file and a request.
struct Fixture {
    std::string dir;

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbabenchXXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        sqlite3* db = nullptr;
        sqlite3_open((dir + "/bench.db").c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE sales(id INTEGER PRIMARY KEY, name TEXT, city TEXT, "
                     "amount REAL, ordered TEXT);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "2000) INSERT INTO sales SELECT i, 'Customer ' || (i * 37 % 500), "
                     "CASE i % 4 WHEN 0 THEN 'Chicago' WHEN 1 THEN 'Dallas' WHEN 2 THEN "
                     "'Boston' ELSE 'Seattle' END, round((i * 7919 % 100000) / 100.0, 2), "
                     "date('1990-01-01', '+' || (i % 365) || ' days') FROM n;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        dba::UserStore(dir + "/users").add("bench", "bench");
        write_request("req", kQuery);
    }
    // Writes a request for `text` by the user bench as the file `name`.
    void write_request(const std::string& name, const std::string& text) const {
        std::string request;
        auto record = [&](std::uint16_t type, const std::string& data) {
            std::uint32_t next =
                type == RecEnd ? 0 : static_cast<std::uint32_t>(request.size() + 6 + data.size());
            request.push_back(static_cast<char>(type & 0xFF));
            request.push_back(static_cast<char>(type >> 8));
            for (int i = 0; i < 4; ++i)
                request.push_back(static_cast<char>((next >> (8 * i)) & 0xFF));
            request += data;
        };
        record(RecVersion, std::string("\1\0", 2));
        record(RecUserId, std::string("bench") + '\0');
        record(RecPassword, std::string("bench") + '\0');
        record(RecText, text + '\0');
        record(RecEnd, "");
        std::ofstream(dir + "/" + name, std::ios::binary) << request;
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void DbaAnswer(benchmark::State& state) {
    Fixture& f = fixture();
    dba::AnswerOptions options;
    options.settings.database = f.dir + "/bench.db";
    options.users_path = f.dir + "/users";
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto outcome = dba::answer_request(f.dir + "/req", f.dir + "/resp", options);
        if (!outcome.succeeded) state.SkipWithError(outcome.summary.c_str());
        bytes = std::filesystem::file_size(f.dir + "/resp");
    }
    state.counters["response_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(DbaAnswer)->Unit(benchmark::kMillisecond);

// A request of many one-line statements ("SELECT 1;"): the time must grow
// linearly with their number (the complexity line of the report).
void DbaManyStatements(benchmark::State& state) {
    Fixture& f = fixture();
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += "SELECT 1;";
    f.write_request("many", text);
    dba::AnswerOptions options;
    options.settings.database = f.dir + "/bench.db";
    options.settings.query_timeout_ms = 0;
    options.users_path = f.dir + "/users";
    for (auto _ : state) {
        auto outcome = dba::answer_request(f.dir + "/many", f.dir + "/resp", options);
        if (!outcome.succeeded) state.SkipWithError(outcome.summary.c_str());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DbaManyStatements)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void SqliteInProcess(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* db = nullptr;
    sqlite3_open((f.dir + "/bench.db").c_str(), &db);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
        std::size_t total = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < 5; ++i)
                total += static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}
BENCHMARK(SqliteInProcess)->Unit(benchmark::kMillisecond);

// Passes results on to the console and keeps each benchmark's time per run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto dba = reporter.times.find("DbaAnswer");
    auto sqlite = reporter.times.find("SqliteInProcess");
    if (dba != reporter.times.end() && sqlite != reporter.times.end() && sqlite->second > 0) {
        std::printf("DBA answer / SQLite in-process: %.2f\n", dba->second / sqlite->second);
    }
    benchmark::Shutdown();
    return 0;
}
