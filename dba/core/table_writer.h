#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/response_writer.h"
#include "core/result_sink.h"
#include "core/row_spool.h"
#include "core/run_encoder.h"

namespace dba {

// Turns result sets into the derived table text of a response (RecText):
// per set the column names, a rule of dashes and the rows, in fixed-width
// columns two spaces apart, lines ended by CR LF, in Windows-1252 with runs of
// spaces encoded; sets are separated by a blank line and the text ends with a
// NUL. Numbers are right-aligned (and so is a header over numbers only),
// everything else left-aligned; NULL shows as NULL; a value longer than
// kMaxWidth characters is cut to kMaxWidth - 3 characters followed by "...".
// Tabs and line breaks inside values show as spaces, other control characters
// as '?'. Blobs show as X'hex'.
//
// Widths depend on every row, so the rows of a set are spooled (already
// converted and cut; see RowSpool: in memory, a large set on an unnamed
// temporary file) and formatted from there when the set ends: the table
// never has to fit in memory, and no statement runs twice.
class TableWriter : public ResultSink {
public:
    static constexpr std::size_t kMaxWidth = 40;

    // Takes the response writer that receives the text and the directory for
    // the spool file. Writes nothing until the first set begins.
    TableWriter(ResponseWriter& out, std::string spool_dir);
    ~TableWriter() override;

    void begin_result(const std::vector<std::string>& names) override;
    void add_row(std::span<const CellView> cells) override;
    void end_result() override;
    bool ok() const override { return error_.empty() && out_.ok(); }
    std::string error() const override { return error_.empty() ? out_.error() : error_; }

    // Ends the text with its NUL and closes RecText, if any set was written.
    void finish();
    // Answers whether any result set was written.
    bool has_text() const { return sets_ > 0; }

    // Takes a UTF-8 value; answers it as shown in a cell (Windows-1252,
    // control characters replaced, cut to kMaxWidth with "...").
    static std::string display_text(std::string_view utf8);
    // The same, added at the end of `out`.
    static void append_display_text(std::string_view utf8, std::string& out);

private:
    // Takes the texts of one line and which are right-aligned; writes the
    // line padded to the column widths, ended by CR LF.
    void write_line(const std::vector<std::string>& cells, const std::vector<bool>& right);

    ResponseWriter& out_;
    RunEncoder encoder_;
    std::string spool_dir_;
    std::unique_ptr<RowSpool> spool_;
    std::string error_;
    int sets_ = 0;
    std::vector<std::string> names_;
    std::vector<std::size_t> widths_;
    std::vector<bool> has_number_;
    std::vector<bool> has_other_;
    std::string row_;
};

}  // namespace dba
