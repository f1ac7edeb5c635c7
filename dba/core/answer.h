#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/engine.h"
#include "core/engine_sessions.h"
#include "core/response_writer.h"
#include "core/settings.h"

namespace dba {

// Everything that answering a request depends on besides the two files.
struct AnswerOptions {
    DbaSettings settings;                       // engine, database, limits
    std::string users_path;                     // the users file
    std::string spool_dir;                      // for spooled rows ("" = the response's directory)
    PwriteFn write;                             // the response's write primitive ({} = pwrite)
    const std::atomic<bool>* cancel = nullptr;  // set to stop a running query
    bool delete_request = false;                // remove the request file once it is read
    EngineSessions* sessions = nullptr;         // sessions kept between queries (null: none)
    // Called once the request is read and its login accepted, before the
    // query runs, with the user and the query's text (Windows-1252).
    std::function<void(const std::string& user, const std::string& text)> started;
};

// How answering went.
struct AnswerOutcome {
    bool written = false;          // a complete response file stands at the response path
    bool succeeded = false;        // that response reports success (not an error)
    std::string error;             // when !written: why no response could be written
    std::string summary;           // one line for a status display: counts or the error text
    std::string user;              // the user id the request named ("" when unreadable)
    std::uint32_t elapsed_ms = 0;  // the time the query ran
};

// Takes the path of a request file, the path for the response and the
// options; reads the request, checks the login, runs the query and writes
// the response (success: RecCounts, RecElapsed and, for rows, RecText; error:
// RecErrorText, RecErrorSource, RecErrorLine, RecErrorSpan and, for a syntax
// error the DBA's grammar agrees on, RecExpected). A response that cannot be
// written whole is replaced by a short error response; when even that fails,
// no file is left and written is false. The request file is removed after
// reading when delete_request is set (a served request belongs to the DBA)
// and it is a file of the private temporary folder (a request named by
// another program never makes the DBA delete a file elsewhere), and left in
// place otherwise (batch mode).
AnswerOutcome answer_request(const std::string& request_path, const std::string& response_path,
                             const AnswerOptions& options);

// Takes the path for a response, an error text (UTF-8; it goes into the file
// in Windows-1252) and its source; writes an error response that
// points at nothing in the pad (line 1, span 0, 0, 0). Answers whether the
// complete file was written (when not, none is left).
bool answer_with_error(const std::string& response_path, const std::string& text,
                       const std::string& source);

}  // namespace dba
