#pragma once
#include <memory>
#include <string>

#include "core/engine.h"
#include "core/engine_registry.h"

typedef struct pg_conn PGconn;

namespace dba {

// The PostgreSQL engine, over one connection made with libpq from the
// Connection setting (a connection string or URI). With Login=Server the
// connection is made as KY's user with KY's password, so the server checks
// the login; with Login=Dba it is made as whatever role the setting names
// (its password from the standard password file).
//
// The statements of a text are split by the PostgreSQL dialect and sent one
// by one, so each is its own transaction unless the text begins one; a
// transaction still open when the run ends, or when it fails, is rolled back.
// Rows arrive one at a time (single-row mode) and go to the sink as they
// come. Counts come from the command tags (INSERT, UPDATE, DELETE; MERGE
// counts as updated, COPY as inserted); rows returned count as selected.
// The time bound and the cancel flag are watched while the server works and
// send a cancel request to the server.
class PostgresEngine : public Engine {
public:
    // Takes the settings and the login; answers a connected engine, or null
    // with the reason (a refused login marked as such).
    static std::unique_ptr<Engine> open(const DbaSettings& settings, const Login& login,
                                        OpenFailure& failure);
    // Takes the settings; answers the server, database and role that the
    // Connection setting names (never its password).
    static std::string describe(const DbaSettings& settings);

    ~PostgresEngine() override;

    RunResult run(std::string_view text, ResultSink& sink, const RunLimits& limits) override;
    bool usable() override;

private:
    explicit PostgresEngine(PGconn* connection) : connection_(connection) {}
    PGconn* connection_;
};

}  // namespace dba
