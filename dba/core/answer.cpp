#include "core/answer.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/cp1252.h"
#include "core/request.h"
#include "core/sample_database.h"
#include "core/sql_lexer.h"
#include "core/sql_syntax.h"
#include "core/sqlite_engine.h"
#include "core/table_writer.h"
#include "core/user_store.h"
#include "kyx/temp_files.h"

namespace dba {
namespace {

// An error as it goes into a response, in the pad's characters.
struct ErrorAnswer {
    std::string text;    // Windows-1252
    std::string source;  // Windows-1252
    std::uint16_t line = 1;
    std::uint16_t statement = 0;
    std::uint16_t start = 0;
    std::uint16_t length = 0;
    std::vector<std::string> expected;
};

// Takes a number; answers it limited to 16 bits.
std::uint16_t word(std::size_t value) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(value, 0xFFFF));
}

// Takes the writer and an error; replaces whatever was written with the error
// records.
void write_error(ResponseWriter& out, const ErrorAnswer& error) {
    out.reset();
    out.add_text_record(RecErrorText, error.text);
    out.add_text_record(RecErrorSource, error.source);
    out.add_words(RecErrorLine, {error.line});
    out.add_words(RecErrorSpan, {error.statement, error.start, error.length});
    if (!error.expected.empty()) {
        std::string list;
        for (const auto& token : error.expected) {
            list += token;
            list.push_back('\0');
        }
        list.push_back('\0');
        out.add_record(RecExpected, list.data(), list.size());
    }
}

// Takes a message and its source; answers an error that points at nothing in
// the text.
ErrorAnswer plain_error(const std::string& message, const std::string& source) {
    ErrorAnswer error;
    utf8_to_cp1252(message, error.text);
    error.source = source;
    return error;
}

// Takes the pad text (Windows-1252), its UTF-8 form and the engine's error;
// answers the error in the pad's terms: the line and span of the offending
// token (or of the whole statement when the engine names no token) and, for a
// syntax error at the very token where the DBA's grammar fails too, the
// tokens that could stand there.
ErrorAnswer query_error(const std::string& text, const std::string& utf8, const EngineError& e) {
    ErrorAnswer error = plain_error(e.message, "statement " + std::to_string(e.statement));
    std::size_t begin = e.statement_offset;
    std::size_t size = e.statement_length;
    if (e.incomplete) {
        begin = sql_statement_end(utf8, e.statement_offset);
        size = 0;
    } else if (e.token_offset >= 0) {
        begin = static_cast<std::size_t>(e.token_offset);
        size = sql_token_length(utf8, begin);
    }
    begin = std::min(begin, utf8.size());
    std::size_t start = utf8_offset_to_chars(text, begin);
    std::size_t length = utf8_length_in_chars(std::string_view(utf8).substr(begin, size));
    error.statement = word(e.statement);
    error.start = word(start);
    error.length = word(length);
    error.line = word(1 + std::count(text.begin(), text.begin() + start, '\n'));

    if (e.syntax) {
        SyntaxReport report = check_syntax(std::string_view(utf8).substr(e.statement_offset));
        std::size_t failed_at = e.statement_offset + report.offset;
        bool same_token = e.incomplete ? report.length == 0 && !report.ok
                                       : !report.ok && e.token_offset >= 0 &&
                                             failed_at == static_cast<std::size_t>(e.token_offset);
        if (same_token) {
            for (const auto& token : report.expected) {
                if (std::find(error.expected.begin(), error.expected.end(), token) ==
                    error.expected.end()) {
                    error.expected.push_back(token);
                }
            }
        }
    }
    return error;
}

// Takes the settings; answers an open engine, or null with the reason.
std::unique_ptr<Engine> open_engine(const DbaSettings& settings, std::string& error) {
    std::string engine = settings.engine;
    std::transform(engine.begin(), engine.end(), engine.begin(), ::tolower);
    if (engine != "sqlite" && engine != "sqlite3") {
        error = "The engine \"" + settings.engine + "\" is not supported (setting Engine)";
        return nullptr;
    }
    std::string path = settings.database;
    if (path.empty()) {
        path = sample_database_path();
        if (std::string why = ensure_sample_database(path); !why.empty()) {
            error = why;
            return nullptr;
        }
    }
    return SqliteEngine::open(path, false, settings.lock_wait_ms, error);
}

// Takes a path; answers its directory ("." when it names none).
std::string directory_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

AnswerOutcome answer_request(const std::string& request_path, const std::string& response_path,
                             const AnswerOptions& options) {
    AnswerOutcome outcome;
    ResponseWriter out(response_path, options.write);
    if (!out.ok()) {
        outcome.error = out.error();
        return outcome;
    }
    auto finish_with_error = [&](const ErrorAnswer& error) {
        write_error(out, error);
        outcome.summary = error.text;
    };

    RequestReadResult read = read_request(request_path);
    if (options.delete_request) DeleteHostTempFile(request_path.c_str());
    if (read.ok) outcome.user = read.request.user;
    std::string engine_error;
    std::unique_ptr<Engine> engine;
    if (!read.ok) {
        finish_with_error(plain_error(read.error, "request"));
    } else if (!UserStore(options.users_path).verify(read.request.user, read.request.password)) {
        finish_with_error(plain_error(
            "Login failed for user '" + cp1252_to_utf8(read.request.user) + "'", "login"));
    } else if (!(engine = open_engine(options.settings, engine_error))) {
        finish_with_error(plain_error(engine_error, "database"));
    } else {
        const std::string& text = read.request.text;
        std::string utf8 = cp1252_to_utf8(text);
        TableWriter table(
            out, options.spool_dir.empty() ? directory_of(response_path) : options.spool_dir);
        RunLimits limits;
        limits.timeout = std::chrono::milliseconds(options.settings.query_timeout_ms);
        limits.cancel = options.cancel;
        auto started = std::chrono::steady_clock::now();
        RunResult run = engine->run(utf8, table, limits);
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        if (run.ok) {
            table.finish();
            out.add_dwords(RecCounts, {run.counts.deleted, run.counts.inserted, run.counts.selected,
                                       run.counts.updated});
            auto ms = static_cast<std::uint64_t>(elapsed.count());
            outcome.elapsed_ms =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, 0xFFFFFFFF));
            out.add_dwords(RecElapsed, {outcome.elapsed_ms});
            outcome.succeeded = true;
            outcome.summary = std::to_string(run.counts.selected) + " selected, " +
                              std::to_string(run.counts.inserted) + " inserted, " +
                              std::to_string(run.counts.updated) + " updated, " +
                              std::to_string(run.counts.deleted) + " deleted";
        } else if (!out.ok()) {
            finish_with_error(
                plain_error("The answer could not be written: " + out.error(), "response"));
        } else {
            finish_with_error(query_error(text, utf8, run.error));
        }
    }

    if (out.commit()) {
        outcome.written = true;
        return outcome;
    }
    // The full answer could not be written (a full disk, most likely): try a
    // short error answer in its place, so that the client hears of it.
    std::string why = out.error();
    ResponseWriter fallback(response_path, options.write);
    write_error(fallback, plain_error("The answer could not be written: " + why, "response"));
    outcome.succeeded = false;
    outcome.summary = why;
    if (fallback.commit()) {
        outcome.written = true;
    } else {
        outcome.error = why;
    }
    return outcome;
}

bool answer_with_error(const std::string& response_path, const std::string& text,
                       const std::string& source) {
    ResponseWriter out(response_path);
    if (!out.ok()) return false;
    write_error(out, plain_error(text, source));
    return out.commit();
}

}  // namespace dba
