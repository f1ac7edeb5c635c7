/*
 * Builds a private PostgreSQL cluster by running the server's own programs through the shell. The
 * constructor finds the programs, makes a folder, a password file and optionally certificates,
 * then runs initdb and pg_ctl through run_as_owner, which drops to the nobody user under root.
 * Each failing step stores a reason in why_ and returns early, leaving running_ false. A forked
 * watchdog waits on a pipe: the destructor removes the cluster and then tells it to do nothing,
 * while an abrupt end of the program closes the pipe and the watchdog removes the cluster itself.
 * sql and value each open a fresh libpq connection as the superuser.
 */
#include "dba/support/pg_cluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace dba_test {
namespace {

namespace fs = std::filesystem;

// The same uid appears as a literal in run_as_owner's setpriv line, so the two must change
// together.
constexpr uid_t kNobody = 65534;

// Answers the folder of the server's programs (initdb, pg_ctl), or "".
std::string find_bindir() {
    std::vector<fs::path> candidates;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored))
        candidates.push_back(entry.path() / "bin");
    // Candidates are ordered by descending path, so for example .../16/bin is tried before
    // .../15/bin; /usr/bin is appended after the sort, so it is always the last fallback.
    std::sort(candidates.rbegin(), candidates.rend());  // the newest version first
    candidates.push_back("/usr/bin");
    for (const auto& dir : candidates) {
        // A folder counts only if both programs in it are executable, so the two always come from
        // the same installation.
        if (::access((dir / "initdb").c_str(), X_OK) == 0 &&
            ::access((dir / "pg_ctl").c_str(), X_OK) == 0) {
            return dir.string();
        }
    }
    return "";
}

// Takes a folder; hands it and everything in it to the user nobody.
void give_to_nobody(const fs::path& dir) {
    // Errors from walking the folder and from chown are ignored; a failure shows up later as
    // initdb failing.
    std::error_code ignored;
    ::chown(dir.c_str(), kNobody, kNobody);
    for (const auto& entry : fs::recursive_directory_iterator(dir, ignored))
        ::chown(entry.path().c_str(), kNobody, kNobody);
}

}  // namespace

PgCluster::PgCluster(bool tls) {
    bindir_ = find_bindir();
    if (bindir_.empty()) {
        why_ = "the PostgreSQL server programs (initdb, pg_ctl) are not installed";
        return;
    }
    // Decided once from the effective uid; it sets where the folder goes, who owns it, and how
    // every run_as_owner call runs.
    as_nobody_ = ::geteuid() == 0;
    // Under root the folder must be reachable by nobody: /tmp, not a private
    // temporary folder of root's.
    std::string pattern = (as_nobody_ ? fs::path("/tmp") : fs::temp_directory_path()) / "pgXXXXXX";
    if (!::mkdtemp(pattern.data())) {
        why_ = "cannot make a folder for the cluster";
        return;
    }
    dir_ = pattern;
    // The port is derived from the pid, in the range 20000..39999; for example, pid 12345 gives
    // port 32345.
    port_ = 20000 + static_cast<int>(::getpid() % 20000);
    // This is the superuser's password: initdb reads it through --pwfile, and connection() uses it
    // whenever no user is given.
    password_ = "pw" + std::to_string(::getpid()) + std::to_string(std::rand());
    std::ofstream(dir_ + "/pwfile") << password_ << "\n";
    ::chmod((dir_ + "/pwfile").c_str(), 0600);
    // Certificates are made before give_to_nobody, so the server running as nobody owns its key.
    if (tls && !make_certificates()) {
        why_ = "the test certificates could not be made (openssl)";
        return;
    }
    if (as_nobody_) give_to_nobody(dir_);

    if (run_as_owner("initdb -D '" + dir_ + "/data' -U postgres --pwfile='" + dir_ +
                     "/pwfile' -A scram-sha-256 -E UTF8 --locale=C --no-sync >'" + dir_ +
                     "/initdb.log' 2>&1") != 0) {
        why_ = "initdb failed (see " + dir_ + "/initdb.log)";
        return;
    }
    // -k puts the socket in the folder, -h '' without tls leaves out TCP, -F turns fsync off, and
    // -w -t 30 waits up to 30 seconds for startup.
    if (run_as_owner(
            "pg_ctl -D '" + dir_ + "/data' -l '" + dir_ + "/server.log' -w -t 30 -o \"-F -k '" +
            dir_ + "' -h '" + (tls ? "127.0.0.1" : "") + "' -p " + std::to_string(port_) +
            (tls ? " -c ssl=on -c ssl_cert_file=" + dir_ + "/server.crt -c ssl_key_file=" + dir_ +
                       "/server.key"
                 : std::string()) +
            " -c max_connections=40 -c shared_buffers=16MB\" start >/dev/null 2>&1") != 0) {
        why_ = "the server did not start (see " + dir_ + "/server.log)";
        return;
    }
    // The watchdog starts only after a successful start, so a failed constructor has no watchdog.
    running_ = true;
    start_watchdog();
}

PgCluster::~PgCluster() {
    // The cluster is stopped and removed first; only then is the watchdog told not to act.
    remove();
    if (watchdog_pid_ > 0) {
        // Gone already: the watchdog leaves without doing anything.
        (void)!::write(watchdog_pipe_, "x", 1);
        ::close(watchdog_pipe_);
        ::waitpid(watchdog_pid_, nullptr, 0);
    }
}

void PgCluster::remove() const {
    if (dir_.empty()) return;
    // pg_ctl stop runs only for a started server; otherwise only the folder is deleted.
    if (running_)
        run_as_owner("pg_ctl -D '" + dir_ + "/data' -m immediate -w stop >/dev/null 2>&1");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void PgCluster::start_watchdog() {
    int ends[2];
    // O_CLOEXEC keeps the shell commands started later (pg_ctl restart and others) from inheriting
    // the write end, which would keep the watchdog waiting after the program ends.
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    if (pid == 0) {
        // The watchdog: holds none of the program's outputs open, waits for
        // the pipe to close, and removes the cluster unless told it is gone.
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::close(ends[1]);
        char said = 0;
        // read returns 1 when the destructor writes its byte, and 0 (end of file) once every write
        // end is closed, that is, once the program has ended; only then does the child remove its
        // copy of the cluster.
        ssize_t n = ::read(ends[0], &said, 1);
        if (n <= 0) remove();
        ::_exit(0);
    }
    ::close(ends[0]);
    watchdog_pipe_ = ends[1];
    watchdog_pid_ = pid;
}

bool PgCluster::make_certificates() {
    const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    std::ofstream(dir_ + "/san.ext") << "subjectAltName=DNS:localhost\n";
    const std::string line =
        "cd '" + dir_ + "' && openssl req -x509 " + key +
        " -keyout ca.key -out ca.crt -days 2 -subj /CN=KyTestAuthority && openssl req -x509 " +
        key + " -keyout other.key -out other.crt -days 2 -subj /CN=KyOtherAuthority && " +
        "openssl req " + key + " -keyout server.key -out server.csr -subj /CN=localhost && " +
        "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 " +
        "-extfile san.ext -out server.crt && chmod 600 server.key >/dev/null 2>&1";
    // An exit status is counted as success only for a normal exit with code 0; a shell killed by a
    // signal counts as failure.
    int status = std::system((line + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string PgCluster::tcp_server(const std::string& database) const {
    return "host=localhost port=" + std::to_string(port_) + " dbname=" + database;
}

int PgCluster::run_as_owner(const std::string& command) const {
    std::string line = "cd '" + dir_ + "' && ";
    if (as_nobody_) line += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    line += "'" + bindir_ + "'/" + command;
    int status = std::system(line.c_str());
    // A command ended by a signal answers -1, never 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PgCluster::server(const std::string& database) const {
    return "host=" + dir_ + " port=" + std::to_string(port_) + " dbname=" + database;
}

std::string PgCluster::connection(const std::string& database, const std::string& user,
                                  const std::string& password) const {
    // With no user, the login is postgres with the cluster's password; a named user gets exactly
    // the given password, even an empty one.
    return server(database) + " user=" + (user.empty() ? "postgres" : user) +
           " password=" + (user.empty() ? password_ : password);
}

std::string PgCluster::sql(const std::string& text, const std::string& database) const {
    PGconn* c = PQconnectdb(connection(database).c_str());
    std::string error;
    if (PQstatus(c) != CONNECTION_OK) {
        error = PQerrorMessage(c);
    } else {
        PGresult* r = PQexec(c, text.c_str());
        auto status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            error = PQresultErrorMessage(r);
        PQclear(r);
    }
    PQfinish(c);
    return error;
}

std::string PgCluster::value(const std::string& query, const std::string& database) const {
    PGconn* c = PQconnectdb(connection(database).c_str());
    // "(none)" is also the answer when the connection fails or the query errs.
    std::string result = "(none)";
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, query.c_str());
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) {
            result = PQgetisnull(r, 0, 0) ? "NULL" : PQgetvalue(r, 0, 0);
        }
        PQclear(r);
    }
    PQfinish(c);
    return result;
}

bool PgCluster::restart() {
    // running_ follows the restart's outcome, so a failed restart also stops remove() from trying
    // pg_ctl stop.
    running_ = run_as_owner("pg_ctl -D '" + dir_ + "/data' -l '" + dir_ +
                            "/server.log' -m fast -w -t 30 restart >/dev/null 2>&1") == 0;
    return running_;
}

}  // namespace dba_test
