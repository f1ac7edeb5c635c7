#include "core/table_writer.h"

#include <fcntl.h>
#include <unistd.h>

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

// Takes a directory; answers an unnamed read-write temporary file in it (or
// in the system's temporary directory when that fails), or null.
std::FILE* open_spool(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (std::FILE* f = ::fdopen(fd, "w+b")) return f;
        ::close(fd);
    }
    return std::tmpfile();
}

// Takes Windows-1252 bytes; replaces control characters in place.
void clean(std::string& text) {
    for (char& c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b == '\t' || b == '\r' || b == '\n') {
            c = ' ';
        } else if (b < 0x20 || b == 0x7F) {
            c = '?';
        }
    }
}

// Takes a display text; cuts it to the widest a cell may be.
void cut(std::string& text) {
    if (text.size() > TableWriter::kMaxWidth) {
        text.resize(TableWriter::kMaxWidth - 3);
        text += "...";
    }
}

}  // namespace

TableWriter::TableWriter(ResponseWriter& out, std::string spool_dir)
    : out_(out), encoder_(out), spool_dir_(std::move(spool_dir)) {}

TableWriter::~TableWriter() {
    if (spool_) std::fclose(spool_);
}

std::string TableWriter::display_text(std::string_view utf8) {
    // Four UTF-8 bytes hold at least one character, so this prefix holds more
    // characters than a cell shows whenever it is shorter than the value.
    constexpr std::size_t kPrefix = 4 * (kMaxWidth + 1);
    bool plain = utf8.size() <= kMaxWidth;
    for (std::size_t i = 0; plain && i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        plain = c >= 0x20 && c < 0x7F;
    }
    if (plain) return std::string(utf8);  // short printable ASCII: shown as it is
    std::string text;
    utf8_to_cp1252(utf8.substr(0, kPrefix), text);
    clean(text);
    cut(text);
    return text;
}

void TableWriter::begin_result(const std::vector<std::string>& names) {
    if (!ok()) return;
    if (sets_ == 0) {
        out_.open_record(RecText);
    } else {
        encoder_.write("\r\n");
    }
    ++sets_;
    names_.clear();
    for (const auto& name : names)
        names_.push_back(display_text(name));
    widths_.assign(names_.size(), 0);
    for (std::size_t i = 0; i < names_.size(); ++i)
        widths_[i] = names_[i].size();
    has_number_.assign(names_.size(), false);
    has_other_.assign(names_.size(), false);
    if (spool_) std::fclose(spool_);
    spool_ = open_spool(spool_dir_);
    if (!spool_) error_ = std::string("cannot make a spool file: ") + std::strerror(errno);
}

void TableWriter::add_row(std::span<const CellView> cells) {
    if (!ok()) return;
    row_.clear();
    for (std::size_t i = 0; i < names_.size(); ++i) {
        CellView cell = i < cells.size() ? cells[i] : CellView{};
        std::string text;
        bool number = false;
        switch (cell.kind) {
            case CellView::Kind::Null:
                text = "NULL";
                break;
            case CellView::Kind::Number:
                text = display_text(cell.bytes);
                number = true;
                break;
            case CellView::Kind::Text:
                text = display_text(cell.bytes);
                break;
            case CellView::Kind::Blob: {
                static constexpr char kHex[] = "0123456789ABCDEF";
                text = "X'";
                for (std::size_t b = 0; b < cell.bytes.size() && text.size() <= kMaxWidth; ++b) {
                    auto v = static_cast<unsigned char>(cell.bytes[b]);
                    text += kHex[v >> 4];
                    text += kHex[v & 15];
                }
                text += '\'';
                cut(text);
                break;
            }
        }
        if (number) {
            has_number_[i] = true;
        } else if (cell.kind != CellView::Kind::Null) {
            has_other_[i] = true;
        }
        if (text.size() > widths_[i]) widths_[i] = text.size();
        row_.push_back(number                              ? kSpoolNumber
                       : cell.kind == CellView::Kind::Null ? kSpoolNull
                                                           : kSpoolOther);
        row_.push_back(static_cast<char>(text.size()));
        row_ += text;
    }
    if (std::fwrite(row_.data(), 1, row_.size(), spool_) != row_.size()) {
        error_ = std::string("cannot write the spool file: ") + std::strerror(errno);
    }
}

void TableWriter::write_line(const std::vector<std::string>& cells,
                             const std::vector<bool>& right) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) encoder_.spaces(2);
        std::size_t pad = widths_[i] - cells[i].size();
        if (right[i]) encoder_.spaces(pad);
        encoder_.write(cells[i]);
        if (!right[i] && i + 1 < cells.size()) encoder_.spaces(pad);
    }
    encoder_.write("\r\n");
}

void TableWriter::end_result() {
    if (!ok()) return;
    const std::size_t columns = names_.size();
    std::vector<bool> header_right(columns), cell_right(columns, true);
    for (std::size_t i = 0; i < columns; ++i)
        header_right[i] = has_number_[i] && !has_other_[i];
    write_line(names_, header_right);
    std::vector<std::string> rule(columns);
    for (std::size_t i = 0; i < columns; ++i)
        rule[i].assign(widths_[i], '-');
    write_line(rule, header_right);

    if (std::fflush(spool_) != 0) {
        error_ = std::string("cannot write the spool file: ") + std::strerror(errno);
        return;
    }
    if (std::fseek(spool_, 0, SEEK_SET) != 0) {
        error_ = std::string("cannot read the spool file: ") + std::strerror(errno);
        return;
    }
    std::vector<std::string> cells(columns);
    std::vector<bool> right(columns);
    for (;;) {
        bool complete = true;
        for (std::size_t i = 0; i < columns && complete; ++i) {
            int kind = getc_unlocked(spool_);
            int size = kind == EOF ? EOF : getc_unlocked(spool_);
            if (size == EOF) {
                complete = false;
                break;
            }
            cells[i].resize(static_cast<std::size_t>(size));
            if (size > 0 &&
                fread_unlocked(cells[i].data(), 1, cells[i].size(), spool_) != cells[i].size()) {
                complete = false;
                break;
            }
            right[i] = kind == kSpoolNumber || (kind == kSpoolNull && header_right[i]);
        }
        if (!complete || columns == 0) break;
        write_line(cells, right);
        if (!ok()) return;
    }
    std::fclose(spool_);
    spool_ = nullptr;
}

void TableWriter::finish() {
    if (sets_ == 0 || !ok()) return;
    encoder_.finish();
    out_.close_record();
}

}  // namespace dba
