#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result_sink.h"

namespace dba {

// Rows touched by a query, summed over its statements.
struct RowCounts {
    std::uint32_t deleted = 0;
    std::uint32_t inserted = 0;
    std::uint32_t selected = 0;  // rows returned
    std::uint32_t updated = 0;
};

// Why a query failed, in terms of its UTF-8 text.
struct EngineError {
    std::string message;               // the engine's own text
    int statement = 0;                 // 1-based number of the failing statement
    std::size_t statement_offset = 0;  // byte offset where that statement begins
    std::size_t statement_length = 0;  // its length in bytes, without the ';'
    std::ptrdiff_t token_offset = -1;  // byte offset of the offending token, or -1
    bool syntax = false;               // the engine rejected the statement's syntax
    bool incomplete = false;           // the text ended inside the statement
};

// What running a query gives.
struct RunResult {
    bool ok = false;
    RowCounts counts;
    EngineError error;  // when !ok
};

// Limits that every run observes.
struct RunLimits {
    std::chrono::milliseconds timeout{60000};   // the whole run; 0 means none
    const std::atomic<bool>* cancel = nullptr;  // set from elsewhere to stop the run
};

// A database engine. It runs the statements of a text one after the other,
// each in its own transaction, and stops at the first error; result sets go
// to the sink as they are produced.
class Engine {
public:
    virtual ~Engine() = default;
    // Takes the query text in UTF-8, the sink for result sets and the limits;
    // answers the counts, or the first error. A run that exceeds its time or
    // is cancelled answers an error; so does a sink that fails.
    virtual RunResult run(std::string_view text, ResultSink& sink, const RunLimits& limits) = 0;
    // Answers whether the engine can run another query (a server connection
    // that has broken cannot).
    virtual bool usable() { return true; }
};

}  // namespace dba
