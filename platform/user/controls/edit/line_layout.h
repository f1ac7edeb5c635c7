// Where the lines of an edit control's text begin and end. Hard line ends are
// CR LF pairs; with a wrap width, a line that is wider than it breaks after
// the last blank that still fits (blanks hang past the edge), or inside a
// word that is wider than the whole width.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "win/types.h"

#pragma GCC visibility push(default)

namespace user::edit {

// The width in pixels of the first characters of a line, as drawn (tabs
// expanded from the line's start).
using Measure = std::function<int(std::string_view line_prefix)>;

class LineLayout {
public:
    // Splits `text` into lines; `wrap_width` <= 0 (or no `measure`) means
    // lines end only at CR LF.
    void compute(std::string_view text, int wrap_width, const Measure& measure);
    // Lays out again after `removed` characters at `at` were replaced by
    // `inserted` ones (`text` is the new text; the layout was computed for the
    // old one with the same width and measure): from the line before the
    // change until the lines agree with the old ones again.
    void update(std::string_view text, UINT at, UINT removed, UINT inserted, int wrap_width,
                const Measure& measure);

    // The number of lines (at least 1).
    int count() const { return static_cast<int>(lines_.size()); }
    // The first character of line `line` (clamped to the last line).
    UINT start(int line) const;
    // The position just past the line's last character, before its CR LF.
    UINT end(int line) const;
    // The line holding position `pos` (a position where a wrapped line breaks
    // belongs to the line that begins there).
    int line_of(UINT pos) const;
    // Grows with every compute() and update(): what was measured of the
    // lines before is stale.
    unsigned generation() const { return generation_; }
    // What the last update() did: lines [first, first + removed) of the
    // layout before it became lines [first, first + inserted); the others
    // kept their text. After a compute(), `whole` is set.
    struct Splice {
        bool whole = true;
        int first = 0;
        int removed = 0;
        int inserted = 0;
    };
    const Splice& last_splice() const { return splice_; }

private:
    struct Line {
        UINT start = 0;
        UINT end = 0;
    };
    // The line that begins at `s`, in the hard line that ends at `to`: it
    // ends at `to`, or where the next line of the hard line begins.
    static Line next_line(std::string_view text, UINT s, UINT to, int width,
                          const Measure& measure);
    // The line that begins at `s` and where the one after it begins (false:
    // it is the last line of the text).
    static bool line_at(std::string_view text, UINT s, int width, const Measure& measure,
                        Line& line, UINT& next);

    std::vector<Line> lines_{Line{}};
    unsigned generation_ = 0;
    Splice splice_;
};

}  // namespace user::edit

#pragma GCC visibility pop
