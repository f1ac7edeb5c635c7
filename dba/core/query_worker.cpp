/*
 * Runs one query at a time on a worker thread. submit() claims the busy flag and leaves the paths
 * and tag under the lock. The thread's loop takes them, answers the request with freshly fetched
 * options, records the outcome in the recent list, clears busy and calls the completion. The lock
 * guards the pending request, running_ and stopping_. cancel_ is atomic and is handed to the
 * answer by pointer so that it can be watched while the query runs.
 */
#include "core/query_worker.h"

#include <unistd.h>

#include <cstdlib>

namespace dba {

QueryWorker::QueryWorker(Options options, Done done, RecentQueries& recent)
    : options_(std::move(options)), done_(std::move(done)), recent_(recent) {
    // The thread starts in the body, once every member is initialized, because run() reads them at
    // once.
    thread_ = std::thread([this] { run(); });
}

QueryWorker::~QueryWorker() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    // Setting cancel_ makes a running query end early. The join then waits for the loop to finish
    // it and return.
    cancel_ = true;
    wake_.notify_all();
    thread_.join();
}

bool QueryWorker::submit(std::string request_path, std::string response_path, std::uintptr_t tag) {
    bool expected = false;
    // Only one of two racing submits can turn false into true. busy_ stays true until run() has
    // answered the query.
    if (!busy_.compare_exchange_strong(expected, true)) return false;
    {
        std::lock_guard guard(lock_);
        request_path_ = std::move(request_path);
        response_path_ = std::move(response_path);
        tag_ = tag;
        pending_ = true;
    }
    wake_.notify_all();
    return true;
}

std::optional<QueryWorker::Running> QueryWorker::running() const {
    std::lock_guard guard(lock_);
    return running_;
}

void QueryWorker::cancel() {
    std::lock_guard guard(lock_);
    // Before the started callback sets running_, and between queries, a cancel does nothing.
    if (running_) cancel_ = true;
}

namespace {

// Takes a query's text; answers its first line that holds more than spaces,
// without its line end.
std::string first_line(const std::string& text) {
    // For example, "\n  \r\nSELECT 1\r\n" skips the empty line and the spaces-only line and
    // answers "SELECT 1". A text of blank lines answers "".
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) return line;
        at = end + 1;
    }
    return "";
}

}  // namespace

void QueryWorker::run() {
    for (;;) {
        std::string request, response;
        std::uintptr_t tag = 0;
        {
            std::unique_lock guard(lock_);
            // The predicate covers spurious wakeups and a notify sent before the wait began.
            wake_.wait(guard, [this] { return pending_ || stopping_; });
            // While stopping, a request already pending is still answered, with cancel_ left set
            // so it ends as cancelled.
            if (!pending_) return;
            request = request_path_;
            response = response_path_;
            tag = tag_;
            pending_ = false;
            if (!stopping_) cancel_ = false;  // a cancel meant an earlier query
        }
        AnswerOptions options = options_();
        options.cancel = &cancel_;
        options.delete_request = true;
        options.sessions = &sessions_;
        options.started = [this](const std::string& user, const std::string& text) {
            std::lock_guard guard(lock_);
            running_ = Running{user, first_line(text), std::chrono::steady_clock::now()};
        };
        AnswerOutcome outcome = answer_request(request, response, options);
        {
            std::lock_guard guard(lock_);
            running_.reset();
        }
        recent_.add({std::chrono::system_clock::now(), outcome.user, outcome.succeeded,
                     outcome.elapsed_ms, outcome.written ? outcome.summary : outcome.error});
        // busy_ is cleared before done_ runs, so the completion's receiver can submit the next
        // query at once.
        busy_ = false;
        done_(outcome, tag);
    }
}

std::string reserve_response_path(const std::string& directory) {
    // mkstemp replaces the XXXXXX and creates the file empty. It is closed at once, and the empty
    // file only reserves the name that the response later takes.
    std::string path = directory + "/dbaXXXXXX";
    int fd = ::mkstemp(path.data());
    if (fd < 0) return "";
    ::close(fd);
    return path;
}

}  // namespace dba
