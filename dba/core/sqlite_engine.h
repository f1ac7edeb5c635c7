#pragma once
#include <sqlite3.h>
#include <sys/types.h>

#include <memory>
#include <string>

#include "core/engine.h"

namespace dba {

// The SQLite engine. Statements run in autocommit mode, so each is its own
// transaction; an explicit BEGIN ... COMMIT spans several. A transaction still
// open when the run ends, or when it fails, is rolled back.
//
// Counts: rows returned by any statement count as selected. After an INSERT
// (or REPLACE), UPDATE or DELETE has run to its end, sqlite3_changes64() (the
// rows that statement itself changed, not its triggers) is added to inserted,
// updated or deleted. The kind is the first of SELECT, VALUES, INSERT,
// REPLACE, UPDATE, DELETE among the statement's tokens outside parentheses,
// which looks past a WITH clause to the statement it introduces.
class SqliteEngine : public Engine {
public:
    // Takes the database path and whether a missing file may be created, and
    // how long to wait for a lock held by another process (ms). Answers the
    // engine, or null with the reason in error.
    static std::unique_ptr<SqliteEngine> open(const std::string& path, bool create,
                                              int lock_wait_ms, std::string& error);
    ~SqliteEngine() override;

    RunResult run(std::string_view text, ResultSink& sink, const RunLimits& limits) override;
    // False once the database's path no longer names the file that was
    // opened (deleted, or replaced by another file).
    bool usable() override;

    // Answers the connection (for setting up sample data).
    sqlite3* handle() { return db_; }

private:
    SqliteEngine(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    sqlite3* db_;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace dba
