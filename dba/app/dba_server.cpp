#include "dba_server.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>

#include "core/settings.h"
#include "exchange_paths.h"
#include "platform/kernel/dos/temp_directory.h"

namespace dba_app {

bool TamorMessages::register_all() {
    initiate = RegisterWindowMessage("TamorInitiate");
    log_off = RegisterWindowMessage("TamorLogOff");
    log_on = RegisterWindowMessage("TamorLogOn");
    query = RegisterWindowMessage("TamorQuery");
    response = RegisterWindowMessage("TamorResponse");
    status = RegisterWindowMessage("TamorStatus");
    return initiate && log_off && log_on && query && response && status;
}

namespace {

// Takes a window and the list of frames found so far (in lParam); adds the
// window when it is a frame of KY (class "Ky").
BOOL CALLBACK collect_frame(HWND hwnd, LPARAM lParam) {
    char name[16];
    if (GetClassName(hwnd, name, sizeof name) == 2 && strcasecmp(name, "Ky") == 0)
        reinterpret_cast<std::set<HWND>*>(lParam)->insert(hwnd);
    return TRUE;
}

}  // namespace

DbaServer::DbaServer(const TamorMessages& messages) : messages_(messages) {
    worker_ = std::make_unique<dba::QueryWorker>(
        [] {
            dba::AnswerOptions options;
            options.settings = dba::read_settings();
            options.users_path = dba::users_file_path();
            // Served requests are files that KY made with GetTempFileName in
            // the private temporary folder; nothing elsewhere is deleted.
            if (kernel::private_temp_directory(options.request_folder) != 0) {
                options.request_folder = "/nonexistent";  // no folder: delete nothing
            }
            return options;
        },
        [this](const dba::AnswerOutcome& outcome, std::uintptr_t) {
            // On the worker thread: record, then tell the window.
            {
                std::lock_guard guard(finished_lock_);
                finished_written_ = outcome.written;
            }
            PostMessage(window_, kQueryDone, 0, 0);
        },
        recent_);
}

DbaServer::~DbaServer() {
    stop();
}

void DbaServer::start(HWND window) {
    window_ = window;
    std::set<HWND> found;
    EnumWindows(collect_frame, reinterpret_cast<LPARAM>(&found));
    for (HWND frame : found) {
        if (PostMessage(frame, messages_.log_on, window_, 0)) frames_.insert(frame);
    }
    changed();
}

void DbaServer::initiate(HWND frame) {
    if (stopped_ || !IsWindow(frame)) return;
    if (PostMessage(frame, messages_.log_on, window_, 0)) frames_.insert(frame);
    changed();
}

LRESULT DbaServer::status(HWND frame) {
    if (frame != 0 && IsWindow(frame)) frames_.insert(frame);
    return !stopped_ && !running_ && waiting_.empty() ? 1 : 0;
}

void DbaServer::query(HWND frame, ATOM request, WORD pad) {
    // The atom and the request file are ours now: both go once read.
    char name[261] = "";
    UINT length = request ? GlobalGetAtomName(request, name, sizeof name) : 0;
    if (length > 0) GlobalDeleteAtom(request);
    Query q;
    q.frame = frame;
    q.pad = pad;
    if (frame != 0 && IsWindow(frame)) frames_.insert(frame);
    if (length == 0) {
        q.problem = "The request names no file (atom " + std::to_string(request) + ")";
    } else if ((q.request = request_host_path(std::string(name, length))).empty()) {
        q.problem = "The request file " + std::string(name, length) + " does not exist";
    }
    if (stopped_) {
        if (!q.request.empty()) ::unlink(q.request.c_str());
        return;
    }
    q.response = reserve_response_file();
    if (q.response.empty()) {
        // Nowhere to answer: the query cannot be taken.
        if (!q.request.empty()) ::unlink(q.request.c_str());
        recent_.add({std::chrono::system_clock::now(), "", false, 0,
                     "No response file could be made in the temporary directory"});
        changed();
        return;
    }
    if (running_ && waiting_.size() >= kMaxWaiting) {
        q.problem = "The Database Administrator is busy; try again when the query before is done";
    }
    if (running_ && q.problem.empty()) {
        waiting_.push_back(std::move(q));
    } else {
        begin(std::move(q));
    }
    changed();
}

void DbaServer::begin(Query q) {
    if (!q.problem.empty()) {
        if (!q.request.empty()) ::unlink(q.request.c_str());
        bool written = dba::answer_with_error(q.response, q.problem, "request");
        recent_.add({std::chrono::system_clock::now(), "", false, 0, q.problem});
        deliver(q, written);
        return;
    }
    running_ = std::move(q);
    if (!worker_->submit(running_->request, running_->response, 0)) {
        // Cannot happen while running_ mirrors the worker; answer all the same.
        Query lost = std::move(*running_);
        running_.reset();
        lost.problem = "The query could not be started";
        begin(std::move(lost));
    }
}

void DbaServer::query_done() {
    std::optional<bool> written;
    {
        std::lock_guard guard(finished_lock_);
        written.swap(finished_written_);
    }
    if (!written || !running_) return;
    Query done = std::move(*running_);
    running_.reset();
    deliver(done, *written);
    next();
    changed();
}

void DbaServer::next() {
    while (!running_ && !waiting_.empty() && !stopped_) {
        Query q = std::move(waiting_.front());
        waiting_.pop_front();
        begin(std::move(q));
    }
}

void DbaServer::deliver(const Query& q, bool written) {
    if (!written) {
        ::unlink(q.response.c_str());  // the reserved name, still empty
        return;
    }
    std::string dos = dos_name_of(q.response);
    ATOM atom = dos.empty() ? 0 : GlobalAddAtom(dos.c_str());
    if (atom == 0 || !PostMessage(q.frame, messages_.response, 0, MAKELONG(atom, q.pad))) {
        // Nobody will read it: the answer and its atom go.
        if (atom) GlobalDeleteAtom(atom);
        ::unlink(q.response.c_str());
        frames_.erase(q.frame);
    }
}

void DbaServer::stop() {
    if (stopped_) return;
    stopped_ = true;
    // Joining the worker cancels a running query, which is answered as such.
    worker_.reset();
    if (running_) {
        std::optional<bool> written;
        {
            std::lock_guard guard(finished_lock_);
            written.swap(finished_written_);
        }
        deliver(*running_, written.value_or(false));
        running_.reset();
    }
    while (!waiting_.empty()) {
        Query q = std::move(waiting_.front());
        waiting_.pop_front();
        q.problem = "The Database Administrator ended before the query could run";
        begin(std::move(q));
    }
    for (HWND frame : frames_) {
        if (IsWindow(frame)) PostMessage(frame, messages_.log_off, 0, 0);
    }
    frames_.clear();
}

std::string DbaServer::database_text() const {
    dba::DbaSettings settings = dba::read_settings();
    std::string database =
        settings.database.empty() ? dba::sample_database_path() + " (sample)" : settings.database;
    return settings.engine + ": " + database;
}

void DbaServer::changed() const {
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace dba_app
