/*
 * Runs query texts on a PostgreSQL server through libpq. open builds the connection from the
 * Connection setting, adding the request's login when Login is Server. run splits the text into
 * statements, sends each on its own and streams rows one at a time into the sink. While the server
 * works, run polls the socket every 100 ms so that the timeout and the cancel flag can send a
 * cancel request. Errors, lost connections and stops become an EngineError with byte offsets into
 * the text, and a transaction left open is rolled back before run returns.
 */
#include "core/postgres_engine.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "core/sql_lexer.h"

namespace dba {
namespace {

constexpr SqlDialect kDialect = SqlDialect::PostgreSQL;

// Type OIDs whose values are numbers (right-aligned in the table).
bool numeric_type(Oid type) {
    // Only these built-in type OIDs count as numbers; any OID not listed is shown as text.
    switch (type) {
        case 20:    // int8
        case 21:    // int2
        case 23:    // int4
        case 26:    // oid
        case 700:   // float4
        case 701:   // float8
        case 1700:  // numeric
            return true;
        default:
            return false;
    }
}

constexpr Oid kByteaType = 17;

// Takes a running total and an amount; adds it without passing 2^32 - 1.
void add_count(std::uint32_t& total, std::uint64_t amount) {
    const std::uint64_t max = std::numeric_limits<std::uint32_t>::max();
    // The sum is taken in 64 bits before clamping: a total of 4294967290 plus 10 answers
    // 4294967295 rather than wrapping to 4.
    std::uint64_t sum = total + amount;
    total = static_cast<std::uint32_t>(sum > max ? max : sum);
}

// Takes a command's result; adds its command tag's count to the counts.
void count_tag(PGresult* result, RowCounts& counts) {
    std::string_view tag = PQcmdStatus(result);
    // The verb is the tag up to its first space: "INSERT 0 5" gives INSERT with a count of 5, and
    // "UPDATE 3" gives UPDATE with 3.
    std::string_view verb = tag.substr(0, tag.find(' '));
    const char* rows = PQcmdTuples(result);
    std::uint64_t n = rows && *rows ? std::strtoull(rows, nullptr, 10) : 0;
    // Verbs not listed here, SELECT among them, add nothing; selected rows are counted one by one
    // as they arrive.
    if (verb == "INSERT" || verb == "COPY") {
        add_count(counts.inserted, n);
    } else if (verb == "UPDATE" || verb == "MERGE") {
        add_count(counts.updated, n);
    } else if (verb == "DELETE") {
        add_count(counts.deleted, n);
    }
}

// Takes a hex digit; answers its value.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // A character that is not a hex digit reads as 0 rather than failing.
    return 0;
}

// Takes bytea in the server's hex text form ("\x0a1b..."); answers the bytes,
// at most limit of them (the table shows no more).
std::string bytea_bytes(std::string_view text, std::size_t limit) {
    std::string bytes;
    // Text not in hex form is passed through, cut to limit bytes.
    if (text.substr(0, 2) != "\\x") return std::string(text.substr(0, limit));
    // Two hex digits make one byte, and a trailing odd digit is dropped; for example "\x0a1b"
    // answers the bytes 0x0A and 0x1B.
    for (std::size_t i = 2; i + 1 < text.size() && bytes.size() < limit; i += 2)
        bytes.push_back(static_cast<char>(hex_value(text[i]) * 16 + hex_value(text[i + 1])));
    return bytes;
}

// Takes a UTF-8 text and a count of characters; answers the byte offset
// after that many characters (the text's length when it has fewer).
std::size_t chars_to_bytes(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    while (i < text.size() && chars > 0) {
        // Each step passes a lead byte and then every continuation byte after it: for the bytes C3
        // A9 31 and one character, i answers 2.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        --chars;
    }
    return i;
}

// Takes a libpq message; answers it without its trailing line break.
std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    // Strips trailing line breaks and spaces in any mix, not only a single final newline.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Takes a message of a failed connection; answers whether the server
// refused the login (rather than being out of reach).
bool refused_login(const std::string& message) {
    static const char* const kSigns[] = {
        "password authentication failed", "authentication failed",
        "no password supplied",           "role \"",
        "no pg_hba.conf entry",           "password is required",
    };
    for (const char* sign : kSigns) {
        if (message.find(sign) != std::string::npos) return true;
    }
    return false;
}

// Notices (warnings, notes) go nowhere: the answer has no place for them.
void ignore_notice(void*, const char*) {}

// Takes the limits; answers the text of a run stopped by them.
std::string stop_text(const RunLimits& limits, bool timed_out) {
    if (!timed_out) return "The query was cancelled";
    auto ms = limits.timeout.count();
    std::string bound =
        ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
    return "The query was stopped: it ran longer than the " + bound +
           " that QueryTimeout allows, and the server cancelled it";
}

}  // namespace

std::unique_ptr<Engine> PostgresEngine::open(const DbaSettings& settings, const Login& login,
                                             OpenFailure& failure) {
    if (settings.connection.empty()) {
        failure.message =
            "Engine=PostgreSQL needs the setting Connection (a connection string or URI)";
        return nullptr;
    }
    // Only these three spellings of Server switch to the request's own login.
    const bool server_login =
        settings.login == "Server" || settings.login == "server" || settings.login == "SERVER";
    // Later keywords override the ones before them, including those that
    // the connection string expands into.
    std::vector<const char*> keys = {"connect_timeout", "dbname", "client_encoding",
                                     "application_name"};
    std::vector<const char*> values = {"10", settings.connection.c_str(), "UTF8", "dba"};
    if (server_login) {
        keys.insert(keys.end(), {"user", "password"});
        values.insert(values.end(), {login.user.c_str(), login.password.c_str()});
    }
    // Both arrays end with a null entry, which is how libpq finds their end.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // Setting expand_dbname to 1 makes libpq read the dbname value as a whole connection string or
    // URI, so Connection may also carry host, port and the rest.
    PGconn* connection = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!connection) {
        failure.message = "Cannot connect to the server: out of memory";
        return nullptr;
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string message = trimmed(PQerrorMessage(connection));
        PQfinish(connection);
        // A failure is flagged as a refused login only under Login=Server; with a fixed role, only
        // the message goes back.
        failure.login = server_login && refused_login(message);
        failure.message = "Cannot connect to the server: " + message;
        return nullptr;
    }
    // libpq's default notice processor writes notices to stderr; this one drops them.
    PQsetNoticeProcessor(connection, ignore_notice, nullptr);
    return std::unique_ptr<Engine>(new PostgresEngine(connection));
}

std::string PostgresEngine::describe(const DbaSettings& settings) {
    if (settings.connection.empty()) return "(no Connection set)";
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(settings.connection.c_str(), &error);
    if (!options) {
        PQfreemem(error);
        return "(the Connection setting cannot be read)";
    }
    std::string host, port, database, user;
    // The parsed options end with a null keyword, and keywords that were not set have a null val
    // and are skipped.
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        std::string_view key = o->keyword;
        // host wins over hostaddr: hostaddr is taken only while no host is known, and a later host
        // replaces it.
        if (key == "host" || (key == "hostaddr" && host.empty())) host = o->val;
        if (key == "port") port = o->val;
        if (key == "dbname") database = o->val;
        if (key == "user") user = o->val;
    }
    PQconninfoFree(options);
    std::string text = "server " + (host.empty() ? std::string("(default)") : host);
    if (!port.empty()) text += ":" + port;
    text += ", database " + (database.empty() ? std::string("(default)") : database);
    const bool server_login =
        settings.login == "Server" || settings.login == "server" || settings.login == "SERVER";
    // Under Server login each request uses its own role, so no single user is shown; otherwise the
    // text reads like "server db1:5432, database shop, role app".
    text += server_login ? ", each user's own role"
                         : ", role " + (user.empty() ? std::string("(default)") : user);
    return text;
}

PostgresEngine::~PostgresEngine() {
    PQfinish(connection_);
}

bool PostgresEngine::usable() {
    if (PQstatus(connection_) != CONNECTION_OK) return false;
    // A server that ended the session (restarted, or an administrator ended
    // it) has said so on the idle connection, or closed it.
    // What it said comes first, the end of the connection after it: read
    // until nothing more waits.
    for (int reads = 0; reads < 8; ++reads) {
        // A zero timeout makes poll only look and never wait, and at most eight rounds keep this
        // check short.
        pollfd watch{PQsocket(connection_), POLLIN, 0};
        if (watch.fd < 0) return false;
        if (::poll(&watch, 1, 0) <= 0) break;
        // A failed read means the connection is gone.
        if (!PQconsumeInput(connection_)) return false;
        PQisBusy(connection_);  // takes in what was read
        while (PGnotify* note = PQnotifies(connection_))
            PQfreemem(note);
    }
    return PQstatus(connection_) == CONNECTION_OK;
}

RunResult PostgresEngine::run(std::string_view text, ResultSink& sink, const RunLimits& limits) {
    RunResult result;
    result.ok = true;
    // A zero timeout means no bound, so the deadline is then never tested.
    const bool bounded = limits.timeout.count() > 0;
    const auto deadline = std::chrono::steady_clock::now() + limits.timeout;
    // The cancel handle is taken once per run and freed after the loop; when it is null,
    // send_cancel does nothing.
    PGcancel* canceller = PQgetCancel(connection_);
    bool timed_out = false, cancelled = false, cancel_sent = false;
    auto stopped = [&] {
        if (limits.cancel && limits.cancel->load()) cancelled = true;
        if (bounded && std::chrono::steady_clock::now() >= deadline) timed_out = true;
        return cancelled || timed_out;
    };
    auto send_cancel = [&] {
        // At most one cancel request goes out per run, because cancel_sent is never cleared.
        if (cancel_sent || !canceller) return;
        char message[256];
        PQcancel(canceller, message, sizeof message);
        cancel_sent = true;
    };
    auto fail = [&](std::string message, int statement, std::size_t start, std::size_t end) {
        result.ok = false;
        result.error.message = std::move(message);
        result.error.statement = statement;
        result.error.statement_offset = start;
        result.error.statement_length = end - start;
    };
    auto lost = [&] {
        std::string why = trimmed(PQerrorMessage(connection_));
        // Line breaks and tabs become spaces so that the reason stays on one line.
        std::replace(why.begin(), why.end(), '\n', ' ');
        std::replace(why.begin(), why.end(), '\t', ' ');
        return "The connection to the server was lost (" + why + "); the next query connects again";
    };

    std::size_t pos = 0;
    int number = 0;
    std::vector<std::string> names;
    std::vector<CellView> cells;
    std::vector<std::string> blobs;
    while (result.ok && pos < text.size()) {
        // The lexer finds statements in the PostgreSQL dialect, and only the span from start to
        // end is sent. pos then moves one byte past the token found at end, or to the end of the
        // text.
        const std::size_t start = sql_skip_space(text, pos, kDialect);
        if (start >= text.size()) break;
        const std::size_t end = sql_statement_end(text, start, kDialect);
        const std::size_t after = SqlLexer(text, end, kDialect).next().offset;
        pos = after < text.size() ? after + 1 : text.size();
        // A statement with no text gets no number, so numbers count only the statements that are
        // sent.
        if (end == start) continue;  // an empty statement
        ++number;
        // The stop is checked before each statement, so a run stopped between statements reports
        // the next one, which was never sent.
        if (stopped()) {
            fail(stop_text(limits, timed_out), number, start, end);
            break;
        }
        // The statement is copied into a string so that PQsendQuery gets a null-terminated string.
        const std::string statement(text.substr(start, end - start));
        if (!PQsendQuery(connection_, statement.c_str())) {
            fail(PQstatus(connection_) == CONNECTION_OK ? trimmed(PQerrorMessage(connection_))
                                                        : lost(),
                 number, start, end);
            break;
        }
        // Single-row mode makes each row arrive as its own PGRES_SINGLE_TUPLE result, followed by
        // a PGRES_TUPLES_OK with no rows, so large results stream into the sink.
        PQsetSingleRowMode(connection_);
        bool begun = false;
        std::string error;
        PGresult* failed = nullptr;
        for (;;) {
            // Wait for the server without blocking, so that the bound and the
            // cancel flag are seen while it works.
            while (PQisBusy(connection_)) {
                // A sink that has failed also cancels the statement, since no more rows are added
                // to it.
                if (!cancel_sent && (stopped() || !sink.ok())) send_cancel();
                pollfd watch{PQsocket(connection_), POLLIN, 0};
                ::poll(&watch, 1, 100);
                // A failed read ends the wait, and the connection's status is judged after the
                // statement.
                if (!PQconsumeInput(connection_)) break;
            }
            PGresult* res = PQgetResult(connection_);
            // A null result means all of the statement's results have been taken.
            if (!res) break;
            switch (PQresultStatus(res)) {
                case PGRES_SINGLE_TUPLE:
                case PGRES_TUPLES_OK: {
                    const int columns = PQnfields(res);
                    // The sink gets begin_result at most once per statement, with column names
                    // from the first rows result, and not after an error result.
                    if (!begun && failed == nullptr && sink.ok()) {
                        names.clear();
                        for (int i = 0; i < columns; ++i)
                            names.emplace_back(PQfname(res, i));
                        sink.begin_result(names);
                        begun = true;
                    }
                    if (PQresultStatus(res) == PGRES_TUPLES_OK) {
                        // The final PGRES_TUPLES_OK closes the result set, but only when one was
                        // begun and the sink still works.
                        if (begun && sink.ok()) sink.end_result();
                        count_tag(res, result.counts);
                        break;
                    }
                    // Rows that come after a failed sink or a sent cancel are dropped and not
                    // counted.
                    if (!sink.ok() || cancel_sent) break;
                    cells.resize(static_cast<std::size_t>(columns));
                    blobs.resize(static_cast<std::size_t>(columns));
                    for (int i = 0; i < columns; ++i) {
                        CellView& cell = cells[static_cast<std::size_t>(i)];
                        if (PQgetisnull(res, 0, i)) {
                            cell = CellView{};
                            continue;
                        }
                        std::string_view value(PQgetvalue(res, 0, i),
                                               static_cast<std::size_t>(PQgetlength(res, 0, i)));
                        Oid type = PQftype(res, i);
                        if (type == kByteaType) {
                            // Only the first 64 bytes of a bytea value are decoded.
                            blobs[static_cast<std::size_t>(i)] = bytea_bytes(value, 64);
                            cell.kind = CellView::Kind::Blob;
                            cell.bytes = blobs[static_cast<std::size_t>(i)];
                        } else {
                            cell.kind =
                                numeric_type(type) ? CellView::Kind::Number : CellView::Kind::Text;
                            cell.bytes = value;
                        }
                    }
                    sink.add_row(cells);
                    // selected counts the rows handed to the sink, one per single-row result.
                    add_count(result.counts.selected, 1);
                    break;
                }
                case PGRES_COMMAND_OK:
                    count_tag(res, result.counts);
                    break;
                case PGRES_EMPTY_QUERY:
                    break;
                case PGRES_COPY_IN:
                    // Ending the COPY with an error message makes the server fail the statement,
                    // and its error result comes next.
                    PQputCopyEnd(connection_, "copying from the client is not supported");
                    break;
                case PGRES_COPY_OUT: {
                    char* buffer = nullptr;
                    // The rows the server sends are read and dropped so that the connection can go
                    // on to the next result.
                    while (PQgetCopyData(connection_, &buffer, 0) > 0)
                        PQfreemem(buffer);
                    if (!failed) error = "COPY to the client is not supported";
                    break;
                }
                default:
                    // Only the first error result is kept until after the statement; res is set to
                    // null so that the PQclear below leaves it alone.
                    if (!failed) {
                        failed = res;
                        res = nullptr;
                    }
                    break;
            }
            PQclear(res);
        }
        // The order decides which reason wins: a lost connection first, then a stop that made the
        // statement fail, then a failed sink, then the server's error, then an unsupported COPY
        // out.
        if (PQstatus(connection_) != CONNECTION_OK) {
            fail(lost(), number, start, end);
        } else if ((cancelled || timed_out) && failed) {
            // The statement was stopped; one that finished before the cancel
            // request reached the server stays done.
            fail(stop_text(limits, timed_out), number, start, end);
        } else if (!sink.ok()) {
            fail(sink.error(), number, start, end);
        } else if (failed) {
            // The primary message is used with the detail on a second line, and the full error
            // text is the fallback when the primary field is empty.
            std::string message = trimmed(PQresultErrorField(failed, PG_DIAG_MESSAGE_PRIMARY));
            if (message.empty()) message = trimmed(PQresultErrorMessage(failed));
            std::string detail = trimmed(PQresultErrorField(failed, PG_DIAG_MESSAGE_DETAIL));
            if (!detail.empty()) message += "\n" + detail;
            fail(message, number, start, end);
            const char* state = PQresultErrorField(failed, PG_DIAG_SQLSTATE);
            const char* position = PQresultErrorField(failed, PG_DIAG_STATEMENT_POSITION);
            if (position) {
                // The position is 1-based in characters of the statement: position 5 in ASCII text
                // gives offset 4, so token_offset becomes start + 4 in the whole text.
                std::size_t chars = std::strtoul(position, nullptr, 10);
                std::size_t offset = chars_to_bytes(statement, chars > 0 ? chars - 1 : 0);
                // A position at or past the statement's end means the text stopped before the
                // statement was complete.
                if (offset >= statement.size()) {
                    result.error.incomplete = true;
                } else {
                    result.error.token_offset = static_cast<std::ptrdiff_t>(start + offset);
                }
            }
            // 42601: syntax error; 42000: syntax error or access rule.
            result.error.syntax = state && std::strcmp(state, "42601") == 0;
        } else if (!error.empty()) {
            fail(error, number, start, end);
        }
        // Clears the kept error result; PQclear does nothing on null.
        PQclear(failed);
    }
    PQfreeCancel(canceller);
    // A statement such as BEGIN can leave a transaction open, or an aborted one, on a kept
    // session; it is rolled back so that the next query starts idle.
    if (PQstatus(connection_) == CONNECTION_OK &&
        PQtransactionStatus(connection_) != PQTRANS_IDLE) {
        PQclear(PQexec(connection_, "ROLLBACK"));
    }
    return result;
}

}  // namespace dba
