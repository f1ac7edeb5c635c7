/*
 * Holds the measuring steps shared by text drawing and DrawText-style layout: finding tab stops,
 * measuring a run with tabs expanded, removing '&' prefixes, and breaking text into lines. Both
 * break_lines entry points run the same break_lines_with template. They differ only in how a piece
 * is measured: text_width on a FontInstance, or a caller's function. Pieces are always measured
 * from a line's start, so with the font version tab expansion restarts at 0 for each piece.
 */
#include "platform/gdi/text_layout.h"

namespace gdi {

int TabStops::next(int x) const {
    // Stops are relative to origin and the answer is absolute; e.g. origin 10, stops {40, 80}, x
    // 60 gives rel 50 and answers 90.
    int rel = x - origin;
    for (int s : stops) {
        if (s > rel) return s + origin;
    }
    if (interval <= 0) {
        // Past the last explicit stop with no interval: no stop left.
        return x;
    }
    int base = stops.empty() ? 0 : stops.back();
    // Here every stop is at or left of rel, so only a negative rel with no stops is raised, to 0.
    if (rel < base) rel = base;
    // The next multiple of interval strictly past rel, counted from base; e.g. stops {40},
    // interval 30, x 75 gives 40 + 2 * 30 = 100.
    return base + ((rel - base) / interval + 1) * interval + origin;
}

int text_width(FontInstance& font, std::string_view text, const TabStops* tabs, int start_x) {
    int x = start_x;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\t' && tabs && tabs->active()) {
            int n = tabs->next(x);
            // With no stop right of x, a tab moves by one space.
            x = n > x ? n : x + font.advance(' ');
        } else {
            x += font.advance(c);
        }
    }
    return x - start_x;
}

PrefixedText strip_prefixes(std::string_view text) {
    PrefixedText out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            // For "&&" the second '&' is kept and no underline is marked.
            if (text[i] != '&') out.underline = static_cast<int>(out.text.size());
        } else if (text[i] == '&') {
            continue;  // a lone '&' at the end shows nothing
        }
        out.text += text[i];
    }
    return out;
}

namespace {

// Breaks `text` into lines; `measure(piece)` answers the width of a piece.
template <class Measure>
std::vector<TextLine> break_lines_with(const Measure& measure, std::string_view text, int max_width,
                                       bool word_break, bool single_line) {
    std::vector<TextLine> lines;
    auto width_of = [&](int a, int b) {
        return measure(text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
    };
    const int n = static_cast<int>(text.size());
    // A single line takes the whole text, CR and LF included, as one line.
    if (single_line) {
        lines.push_back({0, n, width_of(0, n)});
        return lines;
    }
    int pos = 0;
    while (true) {
        // The hard line: up to CR or LF.
        int end = pos;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        int start = pos;
        while (true) {
            // Without word breaking a hard line stays whole even when wider than max_width.
            if (!word_break || width_of(start, end) <= max_width) {
                lines.push_back({start, end - start, width_of(start, end)});
                break;
            }
            // Take words while they fit; a word is its spaces' leading run
            // plus the non-space characters after them.
            int fit = start;
            int i = start;
            while (i < end) {
                int j = i;
                while (j < end && text[j] == ' ')
                    ++j;
                while (j < end && text[j] != ' ')
                    ++j;
                // Widths are measured from the line's start each time, so the test covers
                // everything taken so far.
                if (width_of(start, j) > max_width) break;
                fit = j;
                i = j;
            }
            if (fit == start) {
                // One word wider than the line: it stands alone.
                fit = start;
                // The lone word keeps its leading spaces, as a fitted word does.
                while (fit < end && text[fit] == ' ')
                    ++fit;
                while (fit < end && text[fit] != ' ')
                    ++fit;
            }
            lines.push_back({start, fit - start, width_of(start, fit)});
            start = fit;
            // Spaces at a soft break are dropped, and spaces alone after it add no further line.
            while (start < end && text[start] == ' ')
                ++start;
            if (start >= end) break;
        }
        if (end >= n) break;
        // CR LF counts as one break; a lone CR or LF as one.
        pos = end + (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n' ? 2 : 1);
        // A break at the very end adds no empty last line, though empty text still gives one empty
        // line.
        if (pos >= n) break;
    }
    return lines;
}

}  // namespace

std::vector<TextLine> break_lines(FontInstance& font, std::string_view text, int max_width,
                                  bool word_break, bool single_line, const TabStops* tabs) {
    auto measure = [&](std::string_view piece) { return text_width(font, piece, tabs); };
    return break_lines_with(measure, text, max_width, word_break, single_line);
}

std::vector<TextLine> break_lines(const std::function<int(std::string_view)>& width_of,
                                  std::string_view text, int max_width, bool word_break,
                                  bool single_line) {
    return break_lines_with(width_of, text, max_width, word_break, single_line);
}

}  // namespace gdi
