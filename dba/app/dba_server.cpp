#include "dba_server.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>

#include "core/engine_registry.h"
#include "core/settings.h"
#include "dba_exchange.h"
#include "exchange_paths.h"
#include "kyx/temp_files.h"

namespace dba_app {

bool TamorMessages::register_all() {
    initiate = RegisterWindowMessage(DBA_MSG_INITIATE);
    log_off = RegisterWindowMessage(DBA_MSG_LOGOFF);
    log_on = RegisterWindowMessage(DBA_MSG_LOGON);
    query = RegisterWindowMessage(DBA_MSG_QUERY);
    response = RegisterWindowMessage(DBA_MSG_RESPONSE);
    status = RegisterWindowMessage(DBA_MSG_STATUS);
    return initiate && log_off && log_on && query && response && status;
}

namespace {

// Takes a window and the list of frames found so far (in lParam); adds the
// window when it is a frame of KY (class KY_FRAME_CLASS).
BOOL CALLBACK collect_frame(HWND hwnd, LPARAM lParam) {
    char name[16];
    if (GetClassName(hwnd, name, sizeof name) > 0 && strcasecmp(name, KY_FRAME_CLASS) == 0)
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
    // A frame already known is not looked up again on every status.
    if (frame != 0 && !frames_.contains(frame) && IsWindow(frame)) frames_.insert(frame);
    return !stopped_ && !running_ && waiting_.empty() ? 1 : 0;
}

void DbaServer::query(HWND frame, ATOM request, WORD pad) {
    // The atom and the request file are ours now: both go once read. Only a
    // regular file of the private temporary folder is taken (and claimed
    // before its atom goes); any other name is answered as an error and the
    // file it names is left alone.
    char name[261] = "";
    UINT length = request ? GlobalGetAtomName(request, name, sizeof name) : 0;
    Query q;
    q.frame = frame;
    q.pad = pad;
    if (length == 0) {
        q.problem = "The request names no file (atom " + std::to_string(request) + ")";
    } else if (std::string host = request_host_path(std::string(name, length)); host.empty()) {
        q.problem = "The request file " + std::string(name, length) + " does not exist";
    } else if (!(q.request_lock = HeldFile::hold(host)).held()) {
        q.problem = "The request file " + std::string(name, length) +
                    " is not a file of the temporary folder";
    } else {
        q.request = host;
    }
    if (length > 0) GlobalDeleteAtom(request);
    if (stopped_ || frame == 0 || !IsWindow(frame)) {
        // Nobody to answer: nothing runs and nothing is written.
        drop(q);
        return;
    }
    frames_.insert(frame);
    q.response = reserve_response_file(q.response_lock);
    if (q.response.empty()) {
        // Nowhere to answer: the query cannot be taken.
        drop(q);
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
        begin(std::move(q), true);
    }
    changed();
}

void DbaServer::drop(const Query& q) {
    if (!q.request.empty()) DeleteHostTempFile(q.request.c_str());
    if (!q.response.empty()) DeleteHostTempFile(q.response.c_str());
}

void DbaServer::begin(Query q, bool frame_seen) {
    if (!frame_seen && !IsWindow(q.frame)) {
        drop(q);  // its frame went while it waited
        return;
    }
    if (!q.problem.empty()) {
        if (!q.request.empty()) DeleteHostTempFile(q.request.c_str());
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
        DeleteHostTempFile(q.response.c_str());  // the reserved name, still empty
        return;
    }
    std::string dos = dos_name_of(q.response);
    ATOM atom = dos.empty() ? 0 : GlobalAddAtom(dos.c_str());
    if (atom == 0 || !PostMessage(q.frame, messages_.response, 0, MAKELONG(atom, q.pad))) {
        // Nobody will read it: the answer and its atom go.
        if (atom) GlobalDeleteAtom(atom);
        DeleteHostTempFile(q.response.c_str());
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
    const dba::EngineKind* kind = dba::find_engine(settings.engine);
    if (!kind) return settings.engine + ": (not a known engine)";
    return std::string(kind->name) + ": " + kind->describe(settings);
}

void DbaServer::changed() const {
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace dba_app
