#pragma once
// A private PostgreSQL cluster for tests: made with initdb in a temporary
// folder, served by its own postmaster on a Unix socket in that folder only
// (no TCP), fsync off, stopped and removed when the object goes. A watchdog
// process does the same when the test program ends without that (killed,
// crashed), so no server outlives it. The server refuses to run as root, so
// under root it runs as the unprivileged user "nobody", which owns the folder.
#include <string>

namespace dba_test {

class PgCluster {
public:
    // Makes and starts the cluster; on failure ok() is false and why() says
    // why. Answers a stopped, removed cluster when the server's programs are
    // not installed (available() is false). With tls the server also listens
    // on 127.0.0.1 with TLS only, its certificate (for "localhost") signed by
    // a certificate authority of its own (ca_file()).
    explicit PgCluster(bool tls = false);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Answers whether the server's programs were found.
    bool available() const { return !bindir_.empty(); }
    // Answers whether the server runs.
    bool ok() const { return running_; }
    // Answers why the cluster could not be made or started.
    const std::string& why() const { return why_; }

    // Answers a connection string to the database, as the user with that
    // password (default: the superuser).
    std::string connection(const std::string& database, const std::string& user = "",
                           const std::string& password = "") const;
    // Answers the connection string that names only the server and database
    // (no user, no password), as the DBA's Connection setting would.
    std::string server(const std::string& database) const;

    // The TLS cluster's certificate authority, and another one that did not
    // sign its certificate.
    std::string ca_file() const { return dir_ + "/ca.crt"; }
    std::string other_ca_file() const { return dir_ + "/other.crt"; }
    // The connection string over TCP to "localhost" (no user, no password).
    std::string tcp_server(const std::string& database) const;

    // Takes SQL and a database; runs it as the superuser; answers "" or the
    // server's error.
    std::string sql(const std::string& text, const std::string& database = "postgres") const;
    // Takes a query; answers the first value of its first row as text
    // ("NULL", or "(none)" when no row or an error).
    std::string value(const std::string& query, const std::string& database = "postgres") const;

    // Restarts the server (fast: sessions are ended); answers success.
    bool restart();

private:
    // Takes a command line of the server's programs (without the bindir);
    // runs it as the cluster's owner; answers its exit status.
    int run_as_owner(const std::string& command) const;
    // Stops the server and removes the folder.
    void remove() const;
    // Starts the watchdog: a process that waits for this program to end and
    // then removes the cluster, unless told first that it is gone.
    void start_watchdog();

    // Makes the certificate authorities and the server's key and
    // certificate; answers success.
    bool make_certificates();

    std::string bindir_;
    std::string dir_;
    std::string password_;
    int port_ = 0;
    bool as_nobody_ = false;
    bool running_ = false;
    int watchdog_pipe_ = -1;  // the write end; closing it wakes the watchdog
    int watchdog_pid_ = -1;
    std::string why_;
};

}  // namespace dba_test
