// The DBA on PostgreSQL against psql: a 2,000-row and a 200,000-row SELECT
// answered into a file by each as a whole process ("dba /exec" writing its
// response file; "psql -c" writing the same rows to a file), on a private
// cluster started for the run. Prints the best of a few runs of each, the
// ratios (the DBA should be no slower) and the DBA's peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dba/support/pg_cluster.h"

namespace {

struct Run {
    double seconds = 0;
    long peak_kib = 0;
    bool ok = false;
};

// Takes a program and its arguments; runs it with the environment given
// ("NAME=VALUE" entries added); answers its wall time and peak memory.
Run run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    auto started = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.peak_kib = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// Takes the runs' maker and a count; answers the fastest of that many runs.
template <typename Make>
Run best_of(int times, Make make) {
    Run best;
    for (int i = 0; i < times; ++i) {
        Run r = make();
        if (!r.ok) return r;
        if (i == 0 || r.seconds < best.seconds) best = r;
        best.peak_kib = std::max(best.peak_kib, r.peak_kib);
    }
    return best;
}

void put_record(std::string& file, std::uint16_t type, const std::string& data) {
    std::uint32_t next = type == 6 ? 0 : static_cast<std::uint32_t>(file.size() + 6 + data.size());
    file.push_back(static_cast<char>(type & 0xFF));
    file.push_back(static_cast<char>(type >> 8));
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<char>((next >> (8 * i)) & 0xFF));
    file += data;
}

}  // namespace

int main() {
    dba_test::PgCluster pg;
    if (!pg.available() || !pg.ok()) {
        std::printf("postgres_bench: no cluster: %s\n", pg.why().c_str());
        return pg.available() ? 1 : 0;
    }
    pg.sql("CREATE ROLE bench LOGIN PASSWORD 'bench'");
    pg.sql("CREATE DATABASE bench OWNER bench");
    pg.sql(
        "CREATE TABLE sales(id int PRIMARY KEY, name text, city text, amount numeric, "
        "ordered date);"
        "INSERT INTO sales SELECT i, 'Customer ' || (i * 37 % 500), (ARRAY['Chicago', "
        "'Dallas', 'Boston', 'Seattle'])[i % 4 + 1], round((i * 7919 % 100000) / 100.0, 2), "
        "date '1990-01-01' + i % 365 FROM generate_series(1, 200000) i;"
        "ALTER TABLE sales OWNER TO bench; ANALYZE sales",
        "bench");

    const std::string dir =
        std::filesystem::temp_directory_path() / ("pgbench" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir + "/WIN.INI", std::ios::binary)
            << "[TamorDba]\r\nEngine=PostgreSQL\r\nLogin=Server\r\nQueryTimeout=0\r\nConnection="
            << pg.server("bench") << "\r\n";
    }
    const std::string psql = std::filesystem::exists("/usr/bin/psql") ? "/usr/bin/psql" : "psql";
    const std::vector<std::string> env = {"KY_WINDIR=" + dir, "PGPASSWORD=bench"};

    std::printf("%-12s %12s %12s %8s %14s\n", "rows", "dba /exec", "psql -c", "ratio",
                "dba peak KiB");
    for (int rows : {2000, 200000}) {
        const std::string query = "SELECT id, name, city, amount, ordered FROM sales WHERE id <= " +
                                  std::to_string(rows) + " ORDER BY id";
        std::string request;
        put_record(request, 12, std::string("\1\0", 2));
        put_record(request, 10, std::string("bench") + '\0');
        put_record(request, 11, std::string("bench") + '\0');
        put_record(request, 7, query + '\0');
        put_record(request, 6, "");
        std::ofstream(dir + "/req", std::ios::binary) << request;
        const int times = rows > 10000 ? 3 : 10;
        Run dba = best_of(times, [&] {
            return run({DBA_EXECUTABLE, "/exec", dir + "/req", dir + "/resp"}, env);
        });
        Run ps = best_of(times, [&] {
            return run({psql, "-X", "-q", "-d", pg.server("bench") + " user=bench", "-o",
                        dir + "/psql.out", "-c", query},
                       env);
        });
        if (!dba.ok || !ps.ok) {
            std::printf("%-12d failed (dba %d, psql %d)\n", rows, dba.ok, ps.ok);
            continue;
        }
        std::printf("%-12d %10.1f ms %10.1f ms %8.2f %14ld\n", rows, dba.seconds * 1000,
                    ps.seconds * 1000, dba.seconds / ps.seconds, dba.peak_kib);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
