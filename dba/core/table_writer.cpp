/*
 * Formats result sets as fixed-width table text. begin_result resets the per-set column state from
 * the header names. add_row converts each cell to display text and appends it to a RowSpool,
 * widening column widths and noting which columns hold numbers or other values. end_result writes
 * the header, the rule and the spooled rows once the widths are final. Calls come as begin_result,
 * any number of add_row, then end_result for each set, and finish once at the end; every step
 * checks ok() first, so after the first error nothing more is written.
 */
#include "core/table_writer.h"

#include <cerrno>
#include <cstring>

#include "core/cp1252.h"

namespace dba {
namespace {

// Spool layout per cell: one byte kind ('N' number, 'U' NULL, 'T' other), one byte
// length (at most kMaxWidth), then the display bytes.
constexpr char kSpoolNumber = 'N';
constexpr char kSpoolNull = 'U';
constexpr char kSpoolOther = 'T';

// Takes Windows-1252 bytes; replaces control characters in place.
void clean(std::string& text) {
    for (char& c : text) {
        auto b = static_cast<unsigned char>(c);
        // Tabs and line breaks become spaces so a value never breaks the CR LF line structure; DEL
        // and other bytes below 0x20 become '?', while bytes 0x80 and up stay as Windows-1252
        // characters.
        if (b == '\t' || b == '\r' || b == '\n') {
            c = ' ';
        } else if (b < 0x20 || b == 0x7F) {
            c = '?';
        }
    }
}

// Takes a display text; cuts it to the widest a cell may be.
void cut(std::string& text) {
    // Example: a 45-character text keeps its first 37 characters plus "...", exactly kMaxWidth
    // (40); a text of 40 or fewer characters is left whole.
    if (text.size() > TableWriter::kMaxWidth) {
        text.resize(TableWriter::kMaxWidth - 3);
        text += "...";
    }
}

}  // namespace

TableWriter::TableWriter(ResponseWriter& out, std::string spool_dir)
    : out_(out), encoder_(out), spool_dir_(std::move(spool_dir)) {}

TableWriter::~TableWriter() = default;

void TableWriter::append_display_text(std::string_view utf8, std::string& out) {
    // Repeats display_text's quick check so that short printable ASCII is appended directly, with
    // no temporary string built.
    bool plain = utf8.size() <= kMaxWidth;
    for (std::size_t i = 0; plain && i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        plain = c >= 0x20 && c < 0x7F;
    }
    if (plain) {
        out.append(utf8);  // short printable ASCII: shown as it is
    } else {
        out += display_text(utf8);
    }
}

std::string TableWriter::display_text(std::string_view utf8) {
    // Four UTF-8 bytes hold at least one character, so this prefix holds more
    // characters than a cell shows whenever it is shorter than the value.
    constexpr std::size_t kPrefix = 4 * (kMaxWidth + 1);
    // With kMaxWidth 40 the prefix is 164 bytes, so a very long value converts only 164 bytes
    // before cut trims it.
    bool plain = utf8.size() <= kMaxWidth;
    for (std::size_t i = 0; plain && i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        plain = c >= 0x20 && c < 0x7F;
    }
    if (plain) return std::string(utf8);  // short printable ASCII: shown as it is
    std::string text;
    // Conversion comes before clean and cut, so both work on single-byte Windows-1252 text, where
    // a byte count is a character count.
    utf8_to_cp1252(utf8.substr(0, kPrefix), text);
    clean(text);
    cut(text);
    return text;
}

void TableWriter::begin_result(const std::vector<std::string>& names) {
    if (!ok()) return;
    // The first set opens the RecText record; each later set starts with CR LF, which follows the
    // previous set's last CR LF and leaves a blank line between them.
    if (sets_ == 0) {
        out_.open_record(RecText);
    } else {
        encoder_.write("\r\n");
    }
    ++sets_;
    names_.clear();
    for (const auto& name : names)
        names_.push_back(display_text(name));
    // Each column starts as wide as its converted name, so a header wider than every value still
    // fits.
    widths_.assign(names_.size(), 0);
    for (std::size_t i = 0; i < names_.size(); ++i)
        widths_[i] = names_[i].size();
    has_number_.assign(names_.size(), false);
    has_other_.assign(names_.size(), false);
    // Each set gets its own spool, replacing any earlier one.
    spool_ = std::make_unique<RowSpool>(spool_dir_);
}

void TableWriter::add_row(std::span<const CellView> cells) {
    if (!ok()) return;
    row_.clear();
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // Rows shorter than the header are padded with default CellView values and extra cells are
        // ignored, so every spooled row holds exactly names_.size() cells.
        CellView cell = i < cells.size() ? cells[i] : CellView{};
        const bool number = cell.kind == CellView::Kind::Number;
        row_.push_back(number                              ? kSpoolNumber
                       : cell.kind == CellView::Kind::Null ? kSpoolNull
                                                           : kSpoolOther);
        // A placeholder that is patched once the display text is written; every cell text is at
        // most kMaxWidth (40) bytes, so one byte holds its length.
        row_.push_back('\0');  // the length, once known
        const std::size_t start = row_.size();
        switch (cell.kind) {
            case CellView::Kind::Null:
                row_ += "NULL";
                break;
            case CellView::Kind::Number:
            case CellView::Kind::Text:
                append_display_text(cell.bytes, row_);
                break;
            case CellView::Kind::Blob: {
                static constexpr char kHex[] = "0123456789ABCDEF";
                std::string text = "X'";
                // The loop stops once the text passes kMaxWidth, so a huge blob costs little:
                // after 20 bytes the text is 42 characters, and the closing quote and cut bring it
                // to 40.
                for (std::size_t b = 0; b < cell.bytes.size() && text.size() <= kMaxWidth; ++b) {
                    auto v = static_cast<unsigned char>(cell.bytes[b]);
                    text += kHex[v >> 4];
                    text += kHex[v & 15];
                }
                text += '\'';
                cut(text);
                row_ += text;
                break;
            }
        }
        const std::size_t size = row_.size() - start;
        // start - 1 is the length byte pushed above.
        row_[start - 1] = static_cast<char>(size);
        // These two flags decide header alignment in end_result: a column's header is
        // right-aligned only when the column saw numbers and nothing else but NULL.
        if (number) {
            has_number_[i] = true;
        } else if (cell.kind != CellView::Kind::Null) {
            has_other_[i] = true;
        }
        if (size > widths_[i]) widths_[i] = size;
    }
    if (!spool_->append(row_)) error_ = spool_->error();
}

void TableWriter::write_line(const std::vector<std::string>& cells,
                             const std::vector<bool>& right) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) encoder_.spaces(2);
        // pad never goes negative, because widths_ holds the maximum of the header and every cell
        // in the column; for example, width 6 and a right-aligned "12" give four spaces, then 12.
        std::size_t pad = widths_[i] - cells[i].size();
        if (right[i]) encoder_.spaces(pad);
        encoder_.write(cells[i]);
        // The last column gets no trailing padding, so lines carry no trailing spaces.
        if (!right[i] && i + 1 < cells.size()) encoder_.spaces(pad);
    }
    encoder_.write("\r\n");
}

void TableWriter::end_result() {
    if (!ok() || !spool_) return;
    const std::size_t columns = names_.size();
    std::vector<bool> header_right(columns), cell_right(columns, true);
    for (std::size_t i = 0; i < columns; ++i)
        header_right[i] = has_number_[i] && !has_other_[i];
    write_line(names_, header_right);
    std::vector<std::string> rule(columns);
    for (std::size_t i = 0; i < columns; ++i)
        rule[i].assign(widths_[i], '-');
    // The rule is dashes to the full width, so its alignment flags have no visible effect.
    write_line(rule, header_right);

    if (!spool_->rewind()) {
        error_ = spool_->error();
        return;
    }
    std::vector<std::string> cells(columns);
    std::vector<bool> right(columns);
    for (;;) {
        bool complete = true;
        for (std::size_t i = 0; i < columns && complete; ++i) {
            int kind = spool_->get();
            // A negative answer from get() ends the reading; a row is written only when all of its
            // cells were read whole.
            int size = kind < 0 ? -1 : spool_->get();
            if (size < 0) {
                complete = false;
                break;
            }
            cells[i].resize(static_cast<std::size_t>(size));
            if (size > 0 && !spool_->read(cells[i].data(), cells[i].size())) {
                complete = false;
                break;
            }
            // Numbers are right-aligned; NULL follows the column and is right-aligned only in a
            // numbers-only column, so it lines up with its neighbours.
            right[i] = kind == kSpoolNumber || (kind == kSpoolNull && header_right[i]);
        }
        // With zero columns no byte is ever read, so this test is what ends the loop.
        if (!complete || columns == 0) break;
        write_line(cells, right);
        if (!ok()) return;
    }
    // A stop caused by a spool error is reported, not taken as the end of the rows.
    if (!spool_->error().empty()) {
        error_ = spool_->error();
        return;
    }
    // Releasing the spool here frees its memory or file as soon as the set is written.
    spool_.reset();
}

void TableWriter::finish() {
    // Nothing is written when no set began, so a run without result sets produces no RecText
    // record.
    if (sets_ == 0 || !ok()) return;
    encoder_.finish();
    out_.close_record();
}

}  // namespace dba
