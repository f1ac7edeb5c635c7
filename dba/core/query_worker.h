#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/answer.h"
#include "core/recent_queries.h"

namespace dba {

// Runs one query at a time on a thread of its own, so that the program's
// window keeps answering while the database works. The window asks busy()
// for its readiness answer, hands each request to submit(), and hears of the
// finished answer through the completion function, which runs on the worker
// thread (it should do no more than post a message to the window).
class QueryWorker {
public:
    // The query being run, as the window shows it.
    struct Running {
        std::string user;        // Windows-1252
        std::string first_line;  // the query's first line that holds more than spaces
        std::chrono::steady_clock::time_point since;
    };

    // Called on the worker thread with the outcome and the tag of submit().
    using Done = std::function<void(const AnswerOutcome&, std::uintptr_t tag)>;
    // Called on the worker thread before each query; answers its options
    // (so that changed settings apply to the next query).
    using Options = std::function<AnswerOptions()>;

    // Takes the options source, the completion function and the list that
    // receives a record of every answered query. Starts the thread.
    QueryWorker(Options options, Done done, RecentQueries& recent);
    // Cancels a running query (it is answered as cancelled) and ends the thread.
    ~QueryWorker();
    QueryWorker(const QueryWorker&) = delete;
    QueryWorker& operator=(const QueryWorker&) = delete;

    // Answers whether a query is being answered.
    bool busy() const { return busy_.load(); }

    // Takes a request path, a response path and a tag for the completion;
    // starts answering and answers true, or answers false (and does nothing)
    // while another query runs.
    bool submit(std::string request_path, std::string response_path, std::uintptr_t tag);

    // Answers the query being run (once its request is read and its login
    // accepted), or nothing.
    std::optional<Running> running() const;
    // Stops the query being run, if any: it is answered as cancelled. A
    // query that starts later is not affected.
    void cancel();

private:
    // The thread's loop: waits for a request, answers it, reports it; ends
    // when the worker is destroyed.
    void run();

    Options options_;
    Done done_;
    RecentQueries& recent_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> cancel_{false};
    mutable std::mutex lock_;
    std::optional<Running> running_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool pending_ = false;
    std::string request_path_;
    std::string response_path_;
    std::uintptr_t tag_ = 0;
    EngineSessions sessions_;  // used on the worker thread only
    std::thread thread_;
};

// Takes a directory; reserves a new, empty response file in it (mode 0600)
// and answers its path, or "" when none can be made.
std::string reserve_response_path(const std::string& directory);

}  // namespace dba
