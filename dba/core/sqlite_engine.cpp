/*
 * Wraps one SQLite connection: open() configures it and records the file's identity for usable(),
 * and run() executes a text statement by statement. For each statement, run() prepares it from the
 * remaining text, streams its rows to the sink, adds its changes to the counts by the kind
 * statement_kind() finds, and stops at the first error, timeout or cancel. Any transaction still
 * open at the end is rolled back.
 */
#include "core/sqlite_engine.h"

#include <sys/stat.h>

#include <limits>
#include <vector>

#include "core/sql_lexer.h"

namespace dba {
namespace {

enum class StatementKind { Other, Select, Insert, Update, Delete };

// Takes one statement's text; answers its kind (see the class comment).
StatementKind statement_kind(std::string_view statement) {
    SqlLexer lexer(statement);
    int depth = 0;
    for (SqlToken t = lexer.next(); t.kind != SqlToken::Kind::End; t = lexer.next()) {
        if (t.kind == SqlToken::Kind::Operator) {
            if (t.text == "(") ++depth;
            if (t.text == ")" && depth > 0) --depth;
            continue;
        }
        if (depth > 0 || t.kind != SqlToken::Kind::Word) continue;
        std::string word = SqlLexer::upper(t.text);
        if (word == "SELECT" || word == "VALUES") return StatementKind::Select;
        if (word == "INSERT" || word == "REPLACE") return StatementKind::Insert;
        if (word == "UPDATE") return StatementKind::Update;
        if (word == "DELETE") return StatementKind::Delete;
    }
    return StatementKind::Other;
}

// Takes a running total and an amount; adds it without passing 2^32 - 1.
void add_count(std::uint32_t& total, std::int64_t amount) {
    const std::int64_t max = std::numeric_limits<std::uint32_t>::max();
    // A negative amount adds nothing, and the sum stops at 4294967295: 4294967290 plus 10 gives
    // 4294967295.
    std::int64_t sum = static_cast<std::int64_t>(total) + (amount > 0 ? amount : 0);
    total = static_cast<std::uint32_t>(sum > max ? max : sum);
}

// What the progress handler watches.
struct Watch {
    std::chrono::steady_clock::time_point deadline;
    bool bounded = false;
    const std::atomic<bool>* cancel = nullptr;
    bool timed_out = false;
    bool cancelled = false;
};

// Called by SQLite every few thousand instructions; answers non-zero to stop.
int on_progress(void* data) {
    auto* watch = static_cast<Watch*>(data);
    if (watch->cancel && watch->cancel->load()) {
        watch->cancelled = true;
        return 1;
    }
    if (watch->bounded && std::chrono::steady_clock::now() >= watch->deadline) {
        watch->timed_out = true;
        return 1;
    }
    return 0;
}

}  // namespace

std::unique_ptr<SqliteEngine> SqliteEngine::open(const std::string& path, bool create,
                                                 int lock_wait_ms, std::string& error) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX turns off SQLite's locking of the connection, so one engine must not be
    // used by two threads at once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = "Cannot open the database " + path + ": " +
                (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to lock_wait_ms for locks held by other connections before a statement fails as
    // busy; defensive mode and foreign keys are then enabled for this connection.
    sqlite3_busy_timeout(db, lock_wait_ms);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr);
    std::unique_ptr<SqliteEngine> engine(new SqliteEngine(db, path));
    struct stat st {};
    // The device and inode let usable() notice a file that was removed or replaced at the same
    // path after opening.
    if (::stat(path.c_str(), &st) == 0) {
        engine->device_ = st.st_dev;
        engine->inode_ = st.st_ino;
    }
    return engine;
}

bool SqliteEngine::usable() {
    struct stat st {};
    return ::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

SqliteEngine::~SqliteEngine() {
    // close_v2 lets the handle go even while statements remain unfinalized; SQLite frees it once
    // they are.
    sqlite3_close_v2(db_);
}

RunResult SqliteEngine::run(std::string_view text, ResultSink& sink, const RunLimits& limits) {
    RunResult result;
    Watch watch;
    watch.cancel = limits.cancel;
    watch.bounded = limits.timeout.count() > 0;
    watch.deadline = std::chrono::steady_clock::now() + limits.timeout;
    // SQLite calls on_progress about every 1000 virtual machine instructions with this run's
    // Watch, which lives on the stack and so is unregistered before run() returns.
    sqlite3_progress_handler(db_, 1000, on_progress, &watch);

    auto fail = [&](std::string message, int statement, std::size_t start) {
        result.ok = false;
        result.error.message = std::move(message);
        result.error.statement = statement;
        result.error.statement_offset = start;
        // The reported span runs from the statement's first token to its last before ';', found
        // with the lexer.
        result.error.statement_length = sql_statement_end(text, start) - start;
    };
    auto stop_message = [&](const char* engine_message) -> std::string {
        if (watch.timed_out) {
            auto ms = limits.timeout.count();
            // 60000 ms reads "60 seconds"; 1500 ms reads "1500 ms".
            std::string bound = ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds"
                                               : std::to_string(ms) + " ms";
            return "The query was stopped: it ran longer than the " + bound +
                   " that QueryTimeout allows";
        }
        if (watch.cancelled) return "The query was cancelled";
        return engine_message;
    };

    result.ok = true;
    // SQLite copies the whole rest of a text that it is not told ends in a
    // NUL, once per statement; handing it the NUL keeps a long run linear.
    const std::string terminated(text);
    const char* base = terminated.c_str();
    std::size_t pos = 0;
    int number = 0;
    std::vector<std::string> names;
    std::vector<CellView> cells;
    while (result.ok && pos < text.size()) {
        std::size_t start = sql_skip_space(text, pos);
        if (start >= text.size()) break;
        // Short statements never reach the progress handler: the bound and
        // the cancel flag are checked between statements as well.
        if (on_progress(&watch) != 0) {
            fail(stop_message(""), number + 1, start);
            break;
        }
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, base + pos, static_cast<int>(text.size() - pos + 1), &stmt,
                                    &tail);
        if (rc != SQLITE_OK) {
            std::string message = stop_message(sqlite3_errmsg(db_));
            // The offset is relative to base + pos, hence pos is added; it is negative when SQLite
            // gives none.
            int offset = sqlite3_error_offset(db_);
            fail(message, number + 1, start);
            if (offset >= 0) result.error.token_offset = static_cast<std::ptrdiff_t>(pos + offset);
            // The error's kind is found only in SQLite's message text: "incomplete input" marks
            // text that ends inside a statement, and it counts as a syntax error too.
            result.error.incomplete = message.find("incomplete input") != std::string::npos;
            result.error.syntax = result.error.incomplete ||
                                  message.find("syntax error") != std::string::npos ||
                                  message.find("unrecognized token") != std::string::npos;
            break;
        }
        std::size_t next = tail ? static_cast<std::size_t>(tail - base) : text.size();
        // A null statement with success means only spaces or comments remained; the run moves past
        // them without counting a statement.
        if (!stmt) {
            pos = next;
            continue;
        }
        ++number;
        StatementKind kind = statement_kind(text.substr(start, next - start));
        int columns = sqlite3_column_count(stmt);
        // Only statements that produce columns open a result in the sink, so an INSERT without
        // RETURNING sends none.
        if (columns > 0) {
            names.clear();
            for (int i = 0; i < columns; ++i) {
                const char* name = sqlite3_column_name(stmt, i);
                names.emplace_back(name ? name : "");
            }
            sink.begin_result(names);
        }
        // cells is reused across rows. Each view points into SQLite's memory, which the next
        // sqlite3_step or finalize may free, so add_row must use the views before returning.
        cells.resize(static_cast<std::size_t>(columns));
        for (;;) {
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) break;
            for (int i = 0; i < columns; ++i) {
                CellView& cell = cells[static_cast<std::size_t>(i)];
                switch (sqlite3_column_type(stmt, i)) {
                    case SQLITE_NULL:
                        cell.kind = CellView::Kind::Null;
                        break;
                    // Numbers are read through sqlite3_column_text, so the sink gets SQLite's text
                    // form, such as "14.95".
                    case SQLITE_INTEGER:
                    case SQLITE_FLOAT:
                        cell.kind = CellView::Kind::Number;
                        break;
                    case SQLITE_BLOB:
                        cell.kind = CellView::Kind::Blob;
                        break;
                    default:
                        cell.kind = CellView::Kind::Text;
                        break;
                }
                if (cell.kind == CellView::Kind::Blob) {
                    const void* data = sqlite3_column_blob(stmt, i);
                    cell.bytes = std::string_view(static_cast<const char*>(data),
                                                  data ? sqlite3_column_bytes(stmt, i) : 0);
                } else if (cell.kind != CellView::Kind::Null) {
                    const unsigned char* data = sqlite3_column_text(stmt, i);
                    cell.bytes = std::string_view(reinterpret_cast<const char*>(data),
                                                  data ? sqlite3_column_bytes(stmt, i) : 0);
                }
            }
            sink.add_row(cells);
            // Every row delivered counts as selected, whatever the statement's kind.
            add_count(result.counts.selected, 1);
            // A sink failure stops stepping; the check below then reports the sink's error rather
            // than SQLite's.
            if (!sink.ok()) break;
        }
        if (!sink.ok()) {
            fail(sink.error(), number, start);
        } else if (rc != SQLITE_DONE) {
            fail(stop_message(sqlite3_errmsg(db_)), number, start);
        } else {
            if (columns > 0) sink.end_result();
            // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE, so it is
            // added only for a statement of that kind; a SELECT right after an INSERT adds
            // nothing.
            std::int64_t changed = sqlite3_changes64(db_);
            switch (kind) {
                case StatementKind::Insert:
                    add_count(result.counts.inserted, changed);
                    break;
                case StatementKind::Update:
                    add_count(result.counts.updated, changed);
                    break;
                case StatementKind::Delete:
                    add_count(result.counts.deleted, changed);
                    break;
                default:
                    break;
            }
            if (!sink.ok()) fail(sink.error(), number, start);
        }
        sqlite3_finalize(stmt);
        pos = next;
    }
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    // A transaction the text left open, by an unmatched BEGIN or a failure inside one, is rolled
    // back, so no run leaves changes pending for the next.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

}  // namespace dba
