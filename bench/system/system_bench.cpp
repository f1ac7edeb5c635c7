// The round trip a user feels: Execute in KY until the result pad holds a
// 2,000-row, 5-column table (about 46 KB of text), with KY and the DBA as
// real processes on a private desktop, driven with kyrobot. In the same run:
// the sqlite3 shell printing the same table as a whole process, and SQLite
// stepping through the same query in-process. Prints the ratios at the end.
//
// The KY figure includes what driving from outside costs: each look at the
// pads is one kyrobot process (a few milliseconds).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dba_exchange.h"
#include "support/desktop_session.h"

extern char** environ;

namespace {

// About 23 characters a row: 46 KB of table text, as much as a pad holds
// beside the query pad in the program's 64 KB local heap.
const char* const kQuery = "SELECT id, b, c, d, e FROM sales ORDER BY id";

// Seconds per iteration of each benchmark, for the ratios.
std::map<std::string, double>& timings() {
    static std::map<std::string, double> t;
    return t;
}

// The private desktop with KY running on a database holding the table `sales`.
struct System {
    DesktopSession session{KY_BINARY_DIR};
    std::string database;
    std::string error;

    System() {
        if (!session.ok()) {
            error = "no private folders";
            return;
        }
        session.use_robot_script();
        database = session.root() + "/bench.db";
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        char* message = nullptr;
        int rc = sqlite3_exec(
            db,
            "CREATE TABLE sales(id INTEGER PRIMARY KEY, b TEXT, c TEXT, d INTEGER, e INTEGER);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO sales SELECT i, 'C' || (i * 37 % 500), CASE i % 4 WHEN 0 THEN 'CH' "
            "WHEN 1 THEN 'DA' WHEN 2 THEN 'BO' ELSE 'SE' END, i % 50, i % 10 FROM n;",
            nullptr, nullptr, &message);
        if (rc != SQLITE_OK) error = message ? message : "cannot make the table";
        sqlite3_free(message);
        sqlite3_close(db);
        if (!error.empty()) return;
        if (session.run("dba/app/dba", {"/setup-demo"}).status != 0) {
            error = "dba /setup-demo failed";
            return;
        }
        std::ofstream(session.windir() + "/WIN.INI", std::ios::app)
            << "\r\n[TamorDba]\r\nDatabase=" << database << "\r\n";
        if (!session.start_ky() || !showing("Ky") || !showing(DBA_CLASS) ||
            session.robot({"idle", std::string("@") + DBA_CLASS}).status != 0 ||
            session.robot({"idle", "@Ky"}).status != 0) {
            error = "KY and the DBA did not come up";
        }
    }

    bool showing(const std::string& cls) {
        return DesktopSession::wait_until(
            [&] {
                return session.robot({"find", cls}).status == 0;
            },
            std::chrono::seconds(10));
    }

    // The pads (MDI children) as "handle" strings, and the edit of one.
    std::vector<std::string> pads() {
        std::vector<std::string> out;
        std::istringstream lines(session.robot({"children", "@Ky"}).out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string handle, cls;
            if (fields >> handle >> cls && cls == "Dialog") out.push_back(handle);
        }
        return out;
    }
    std::string edit_text(const std::string& pad) {
        std::istringstream lines(session.robot({"children", pad}).out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string handle, cls;
            if (fields >> handle >> cls && cls == "edit") {
                auto r = session.robot({"text", handle});
                return r.out;
            }
        }
        return "";
    }
};

System& system_under_test() {
    static auto* s = new System();  // torn down explicitly at the end of main
    return *s;
}

void BM_KyRoundTrip(benchmark::State& state) {
    System& sys = system_under_test();
    if (!sys.error.empty()) {
        state.SkipWithError(sys.error.c_str());
        return;
    }
    double total = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The active pad gets the query in place of its text.
        state.PauseTiming();
        sys.session.robot({"key", "@Ky", "Ctrl+Home"});
        sys.session.robot({"key", "@Ky", "Ctrl+Shift+End"});
        sys.session.robot({"type", "@Ky", kQuery});
        sys.session.robot({"idle", "@Ky"});
        std::size_t count = sys.pads().size();
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        sys.session.robot({"key", "@Ky", "Ctrl+X"});
        std::vector<std::string> now;
        bool arrived = DesktopSession::wait_until(
            [&] {
                now = sys.pads();
                return now.size() > count;
            },
            std::chrono::seconds(30), std::chrono::milliseconds(1));
        std::string text = arrived ? sys.edit_text(now.front()) : "";
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!arrived || text.find("2000  C0 ") == std::string::npos) {
            std::fprintf(stderr, "pad text (%zu bytes) ends: %s\n", text.size(),
                         text.substr(text.size() > 200 ? text.size() - 200 : 0).c_str());
            std::fprintf(stderr, "%s\n%s\n", sys.session.robot({"list"}).out.c_str(),
                         sys.session.robot({"children", "@Ky"}).out.c_str());
            state.SkipWithError("the result pad did not hold the table");
            return;
        }
        bytes = text.size();
    }
    state.counters["pad_bytes"] = static_cast<double>(bytes);
    timings()["ky"] = total / static_cast<double>(state.iterations());
}

// Runs "sqlite3 -column DB QUERY" and reads all its output.
std::size_t run_shell(const std::string& database) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> args = {"sqlite3", "-column", database, kQuery};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::size_t bytes = 0;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
        bytes += static_cast<std::size_t>(n);
    ::close(out[0]);
    if (rc == 0) ::waitpid(pid, nullptr, 0);
    return rc == 0 ? bytes : 0;
}

void BM_Sqlite3Shell(benchmark::State& state) {
    System& sys = system_under_test();
    if (!sys.error.empty()) {
        state.SkipWithError(sys.error.c_str());
        return;
    }
    double total = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bytes = run_shell(sys.database);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (bytes == 0) {
            state.SkipWithError("sqlite3 printed nothing (is it installed?)");
            return;
        }
    }
    state.counters["output_bytes"] = static_cast<double>(bytes);
    timings()["shell"] = total / static_cast<double>(state.iterations());
}

void BM_SqliteInProcess(benchmark::State& state) {
    System& sys = system_under_test();
    if (!sys.error.empty()) {
        state.SkipWithError(sys.error.c_str());
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(sys.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
        std::size_t bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(bytes);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    sqlite3_close(db);
    timings()["inprocess"] = total / static_cast<double>(state.iterations());
}

BENCHMARK(BM_KyRoundTrip)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3Shell)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInProcess)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& t = timings();
    if (t.count("ky") && t.count("shell") && t.count("inprocess")) {
        std::printf(
            "round trip: KY %.1f ms, sqlite3 shell %.1f ms, in-process %.2f ms; "
            "KY/shell %.1fx, KY/in-process %.0fx, shell/in-process %.0fx\n",
            t["ky"] * 1e3, t["shell"] * 1e3, t["inprocess"] * 1e3, t["ky"] / t["shell"],
            t["ky"] / t["inprocess"], t["shell"] / t["inprocess"]);
    }
    delete &system_under_test();
    return 0;
}
