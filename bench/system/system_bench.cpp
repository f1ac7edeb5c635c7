// The round trip a user feels: Execute in KY until the result pad holds a
// 2,000-row, 5-column table (about 46 KB of text) and is painted, with KY and
// the DBA as real processes on a private desktop. The bench drives KY through
// the robot's commands in its own process, over one connection to the
// desktop, so that no robot process is started while the clock runs. In the
// same run, interleaved with KY's round trips: the sqlite3 shell printing the
// same table as a whole process; then SQLite stepping through the same query
// in-process. Prints the medians, the ratio, and the peak memory of KY, the
// DBA and the desktop server.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dba_exchange.h"
#include "median.h"
#include "platform/desktop/client.h"
#include "platform/desktop/robot_command.h"
#include "support/desktop_session.h"

extern char** environ;

namespace {

// About 23 characters a row: 46 KB of table text, as much as a pad holds
// beside the query pad in the program's 64 KB local heap.
const char* const kQuery = "SELECT id, b, c, d, e FROM sales ORDER BY id";

// Seconds per round, for the summary.
std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> t;
    return t;
}

// The robot's commands run in this process over one connection to the desktop.
class Robot {
public:
    explicit Robot(const DesktopSession& session) {
        for (const std::string& entry : session.environment()) {
            const auto eq = entry.find('=');
            const std::string name = entry.substr(0, eq);
            if (name == "KY_DESKTOP" || name == "XDG_RUNTIME_DIR" || name == "KY_WINDIR" ||
                name == "TMPDIR" || name == "HOME")
                ::setenv(name.c_str(), entry.c_str() + eq + 1, 1);
        }
        auto options = desktop::Client::options_from_environment();
        options.start_server = false;
        client_ = std::make_unique<desktop::Client>(options);
    }
    // The command's exit status and its output.
    int run(const std::vector<std::string>& args, std::string* out = nullptr) {
        std::ostringstream text, complaints;
        const int status = desktop::RobotCommand::run(args, *client_, text, complaints);
        if (out) *out = text.str();
        return status;
    }
    std::string output(const std::vector<std::string>& args) {
        std::string out;
        run(args, &out);
        return out;
    }

private:
    std::unique_ptr<desktop::Client> client_;
};

// The private desktop with KY running on a database holding the table `sales`.
struct System {
    DesktopSession session{KY_BINARY_DIR};
    std::unique_ptr<Robot> robot;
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
        if (!session.start_ky() || !showing("Ky") || !showing(DBA_CLASS)) {
            error = "KY and the DBA did not come up";
            return;
        }
        robot = std::make_unique<Robot>(session);
        if (robot->run({"idle", std::string("@") + DBA_CLASS}) != 0 ||
            robot->run({"idle", "@Ky"}) != 0) {
            error = "KY and the DBA did not come up";
            return;
        }
        // The pad holds the query; each round trip closes its result pad again.
        robot->run({"type", "@Ky", kQuery});
        robot->run({"idle", "@Ky"});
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
        std::istringstream lines(robot->output({"children", "@Ky"}));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string handle, cls;
            if (fields >> handle >> cls && cls == "Dialog") out.push_back(handle);
        }
        return out;
    }
    std::string edit_text(const std::string& pad) {
        std::istringstream lines(robot->output({"children", pad}));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string handle, cls;
            if (fields >> handle >> cls && cls == "edit") return robot->output({"text", handle});
        }
        return "";
    }

    // One Execute of the query in the active pad: Ctrl+X, and the clock runs
    // until a new pad is there and KY is idle (the pad painted). Answers the
    // seconds, or a negative number when the table did not arrive.
    double execute() {
        const std::size_t count = pads().size();
        const std::string before = focus();

        const auto start = std::chrono::steady_clock::now();
        const auto limit = start + std::chrono::seconds(30);
        robot->run({"key", "@Ky", "Ctrl+X"});
        // The focus moves to the new pad's edit control; KY is then asked
        // until it has nothing left to do (the pad painted). Both are small
        // questions, so that asking often costs KY little.
        bool arrived = false;
        while (!(arrived = focus() != before) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        while (arrived && idle_reply() == "busy\n" && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        const std::vector<std::string> now = pads();
        arrived = arrived && now.size() > count;
        const std::string text = arrived ? edit_text(now.front()) : "";
        if (!arrived || text.find("2000  C0 ") == std::string::npos) {
            std::fprintf(stderr, "pad text (%zu bytes) ends: %s\n", text.size(),
                         text.substr(text.size() > 200 ? text.size() - 200 : 0).c_str());
            std::fprintf(stderr, "%s\n%s\n", robot->output({"list"}).c_str(),
                         robot->output({"children", "@Ky"}).c_str());
            return -1;
        }
        pad_bytes = text.size();
        // Result pads would pile up: the new one is closed.
        robot->run({"post", now.front(), "WM_CLOSE"});
        robot->run({"idle", "@Ky"});
        return seconds;
    }
    // The window that has the focus in KY.
    std::string focus() {
        const std::string placement = robot->output({"placement", "@Ky"});
        const auto at = placement.find("focus=");
        return at == std::string::npos ? "" : placement.substr(at);
    }
    std::string idle_reply() {
        if (frame.empty()) {
            frame = robot->output({"find", "Ky"});
            while (!frame.empty() && frame.back() == '\n')
                frame.pop_back();
        }
        return robot->output({"robot", frame, "idle", frame});
    }
    std::size_t pad_bytes = 0;
    std::string frame;
};

System& system_under_test() {
    static auto* s = new System();  // torn down explicitly at the end of main
    return *s;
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

// KY's round trip and the shell, one after the other in every iteration.
void BM_ExecuteAgainstShell(benchmark::State& state) {
    System& sys = system_under_test();
    if (!sys.error.empty()) {
        state.SkipWithError(sys.error.c_str());
        return;
    }
    std::size_t shell_bytes = 0;
    for (auto _ : state) {
        const double ky = sys.execute();
        if (ky < 0) {
            state.SkipWithError("the result pad did not hold the table");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        shell_bytes = run_shell(sys.database);
        const double shell =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (shell_bytes == 0) {
            state.SkipWithError("sqlite3 printed nothing (is it installed?)");
            return;
        }
        state.SetIterationTime(ky);
        samples()["ky"].push_back(ky);
        samples()["shell"].push_back(shell);
    }
    state.counters["pad_bytes"] = static_cast<double>(sys.pad_bytes);
    state.counters["shell_bytes"] = static_cast<double>(shell_bytes);
    state.counters["ky_median_ms"] = median(samples()["ky"]) * 1e3;
    state.counters["shell_median_ms"] = median(samples()["shell"]) * 1e3;
}

void BM_SqliteInProcess(benchmark::State& state) {
    System& sys = system_under_test();
    if (!sys.error.empty()) {
        state.SkipWithError(sys.error.c_str());
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(sys.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
        std::size_t bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(bytes);
        samples()["inprocess"].push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    sqlite3_close(db);
}

BENCHMARK(BM_ExecuteAgainstShell)->Iterations(31)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInProcess)->Iterations(50)->Unit(benchmark::kMillisecond);

// The value of a "Name:  value" line of /proc/PID/status, or -1.
long proc_status_value(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
    }
    return -1;
}

// The desktop server of the session: a process of this user carrying the
// session's desktop in its environment that is neither KY nor a DBA.
pid_t desktop_server(const std::string& desktop, const std::vector<pid_t>& known) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return -1;
    pid_t found = -1;
    const std::string wanted = "KY_DESKTOP=" + desktop;
    while (dirent* d = ::readdir(proc)) {
        const pid_t pid = std::atoi(d->d_name);
        if (pid <= 0 || std::find(known.begin(), known.end(), pid) != known.end()) continue;
        std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
        std::string entry;
        bool ours = false;
        while (std::getline(in, entry, '\0'))
            ours = ours || entry == wanted;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (ours && name == "ky") found = pid;
    }
    ::closedir(proc);
    return found;
}

void print_memory(System& sys) {
    if (!sys.error.empty()) return;
    std::vector<pid_t> dbas = sys.session.pids_of(DBA_CLASS);
    const pid_t ky = sys.session.ky_pid();
    std::vector<pid_t> known = dbas;
    known.push_back(ky);
    known.push_back(::getpid());
    std::string desktop;
    for (const std::string& entry : sys.session.environment()) {
        if (entry.rfind("KY_DESKTOP=", 0) == 0) desktop = entry.substr(11);
    }
    const pid_t server = desktop_server(desktop, known);
    std::printf("MEMORY ky peak_kb=%ld\n", proc_status_value(ky, "VmHWM"));
    if (!dbas.empty()) std::printf("MEMORY dba peak_kb=%ld\n", proc_status_value(dbas[0], "VmHWM"));
    if (server > 0)
        std::printf("MEMORY desktop-server peak_kb=%ld\n", proc_status_value(server, "VmHWM"));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& t = samples();
    if (!t["ky"].empty() && !t["shell"].empty()) {
        const double ky = median(t["ky"]), shell = median(t["shell"]);
        const double inprocess = median(t["inprocess"]);
        std::printf("round trip (medians): KY %.2f ms, sqlite3 shell %.2f ms, in-process %.2f ms\n",
                    ky * 1e3, shell * 1e3, inprocess * 1e3);
        std::printf("SPEED execute project=%.2fms baseline=%.2fms ratio=%.2f target=1.0\n",
                    ky * 1e3, shell * 1e3, ky / shell);
    }
    print_memory(system_under_test());
    std::fflush(stdout);
    delete &system_under_test();
    return 0;
}
