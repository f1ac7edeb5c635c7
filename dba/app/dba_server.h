#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "core/query_worker.h"
#include "core/recent_queries.h"
#include "held_file.h"
#include "windows.h"

namespace dba_app {

// The six registered messages shared with KY.
struct TamorMessages {
    UINT initiate = 0, log_off = 0, log_on = 0, query = 0, response = 0, status = 0;
    // Registers the six names; answers false when one cannot be registered.
    bool register_all();
};

// The serving DBA behind its main window: it greets KY's frames, answers the
// readiness question, takes queries (one runs on the worker thread, the rest
// wait their turn), answers each with a response file named in an atom, and
// says goodbye when it ends. Everything but the worker's completion runs on
// the program's thread.
class DbaServer {
public:
    // The message the worker posts to the window when a query is answered.
    static constexpr UINT kQueryDone = WM_USER + 1;
    // Queries that may wait while one runs; further ones are answered busy.
    static constexpr std::size_t kMaxWaiting = 16;

    // Takes the registered messages; starts the worker thread.
    explicit DbaServer(const TamorMessages& messages);
    ~DbaServer();
    DbaServer(const DbaServer&) = delete;
    DbaServer& operator=(const DbaServer&) = delete;

    // Takes the main window (made after the server, since its procedure
    // reaches the server); posts TamorLogOn to every running frame of KY.
    void start(HWND window);
    // Answers the registered messages.
    const TamorMessages& messages() const { return messages_; }

    // TamorInitiate: the frame is greeted with TamorLogOn.
    void initiate(HWND frame);
    // TamorStatus: answers 1 when a query would start at once, 0 otherwise.
    LRESULT status(HWND frame);
    // TamorQuery: takes the frame that gets the answer, the request's atom
    // and the pad; takes over the request (atom and file) and starts or
    // queues it.
    void query(HWND frame, ATOM request, WORD pad);
    // kQueryDone: answers the finished query and starts the next one.
    void query_done();
    // Ends serving: stops the worker (a running query is answered as
    // cancelled), answers waiting queries as not run, and posts TamorLogOff
    // to the frames that know this DBA.
    void stop();

    // For the window's display.
    bool busy() const { return running_.has_value(); }
    std::size_t waiting() const { return waiting_.size(); }
    std::size_t frames() const { return frames_.size(); }
    const dba::RecentQueries& recent() const { return recent_; }
    // Answers the query being run (its first line, user and start), or nothing.
    std::optional<dba::QueryWorker::Running> running_query() const {
        return worker_ ? worker_->running() : std::nullopt;
    }
    // The Cancel button: stops the query being run; it is answered as cancelled.
    void cancel_running() {
        if (worker_) worker_->cancel();
    }
    // Answers the database the settings name, for the display.
    std::string database_text() const;

private:
    struct Query {
        HWND frame = 0;
        WORD pad = 0;
        std::string request;     // host path ("" when the atom named no file)
        std::string response;    // host path of the reserved response file
        std::string problem;     // set: answer this error instead of running
        HeldFile request_lock;   // our claim on the request file
        HeldFile response_lock;  // on the reserved response file
    };

    // Takes a query; starts it on the worker (or answers its problem now);
    // a query whose frame has gone is dropped with its files (unless the
    // caller has just seen the frame there).
    void begin(Query query, bool frame_seen = false);
    // Takes a query that will not be answered; deletes its files.
    void drop(const Query& query);
    // Takes a finished query and whether its response was written; names the
    // response in an atom and posts TamorResponse to its frame.
    void deliver(const Query& query, bool written);
    // Starts waiting queries until one runs or none waits.
    void next();
    void changed() const;

    TamorMessages messages_;
    HWND window_ = 0;
    std::set<HWND> frames_;  // frames told of this DBA
    dba::RecentQueries recent_;
    std::unique_ptr<dba::QueryWorker> worker_;
    std::optional<Query> running_;
    std::deque<Query> waiting_;
    std::mutex finished_lock_;  // the worker's word on the running query
    std::optional<bool> finished_written_;
    bool stopped_ = false;
};

}  // namespace dba_app
