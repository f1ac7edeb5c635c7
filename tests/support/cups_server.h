#pragma once
// A private CUPS server for tests: cupsd started in a temporary folder with
// its own configuration, listening only on a Unix socket in that folder (no
// network, no browsing, no sharing), stopped and removed when the object
// goes; it also dies with the test program. Its queues print to files in
// the folder through a filter that passes the PDF through unchanged and
// notes the job's name, copies and options beside it. CUPS_SERVER is set to
// its socket for this process and the programs it starts.
#include <string>

namespace test {

class CupsServer {
public:
    // Starts the server; ok() is false (why() says why) when it could not.
    // available() is false when cupsd is not installed.
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool available() const { return available_; }
    bool ok() const { return pid_ > 0; }
    const std::string& why() const { return why_; }
    const std::string& socket() const { return socket_; }

    // Adds queue `name` offering Letter, A4 (its default), Legal and A5, whose
    // jobs are written to output(name); answers success.
    bool add_queue(const std::string& name);
    // Makes `name` the default queue; stops it, or makes it refuse jobs.
    bool set_default(const std::string& name);
    bool reject_jobs(const std::string& name);
    // Where the queue's last job was written.
    std::string output(const std::string& name) const;
    // The job's name, copies and options as the filter received them, one a
    // line ("" until the job has been printed).
    std::string job_notes(int job) const;
    // Waits until the job has been printed (its notes written); answers success.
    bool wait_for_job(int job, int seconds = 20) const;

    // Stops the server at once, as a crash would.
    void kill_now();

private:
    // Runs a CUPS client command against the server; answers its exit status.
    int client(const std::string& command) const;

    bool available_ = false;
    std::string dir_;
    std::string socket_;
    std::string why_;
    int pid_ = -1;
};

}  // namespace test
