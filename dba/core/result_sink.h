#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dba {

// One value of a result row as an engine hands it over.
struct CellView {
    enum class Kind { Null, Number, Text, Blob };
    Kind kind = Kind::Null;
    std::string_view bytes;  // UTF-8 for Number and Text, raw bytes for Blob
};

// Receives the result sets of a query, one after the other. An engine calls
// begin_result once per statement that yields columns, add_row per row, and
// end_result after the last row; it stops as soon as ok() answers false.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    // Takes the column names (UTF-8) of a new result set.
    virtual void begin_result(const std::vector<std::string>& names) = 0;
    // Takes one row, one cell per column.
    virtual void add_row(std::span<const CellView> cells) = 0;
    // Ends the current result set.
    virtual void end_result() = 0;
    // Answers false once the sink has failed (error() tells why).
    virtual bool ok() const = 0;
    // Answers the sink's failure as a text ("" while ok).
    virtual std::string error() const = 0;
};

}  // namespace dba
