#include "platform/user/controls/edit/line_layout.h"

#include <algorithm>

namespace user::edit {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

void LineLayout::compute(std::string_view text, int wrap_width, const Measure& measure) {
    lines_.clear();
    ++generation_;
    splice_ = Splice{};
    const int width = measure ? wrap_width : 0;
    UINT s = 0;
    Line line;
    while (line_at(text, s, width, measure, line, s))
        lines_.push_back(line);
    lines_.push_back(line);
}

void LineLayout::update(std::string_view text, UINT at, UINT removed, UINT inserted, int wrap_width,
                        const Measure& measure) {
    const long delta = static_cast<long>(inserted) - static_cast<long>(removed);
    // Lines of a text that changed otherwise (its program wrote into the
    // block) are laid out whole.
    if (at > lines_.back().end ||
        static_cast<long>(lines_.back().end) + delta != static_cast<long>(text.size())) {
        compute(text, wrap_width, measure);
        return;
    }
    const int width = measure ? wrap_width : 0;
    // A change can let the first word of its line move up onto the line before.
    const int line = line_of(at);
    const int first = width > 0 ? std::max(0, line - 1) : line;
    const UINT old_after = at + removed;  // old positions from here on kept their text
    const UINT new_after = at + inserted;
    std::vector<Line> fresh;
    std::size_t j = static_cast<std::size_t>(first) + 1;  // the old line to meet again
    UINT s = lines_[static_cast<std::size_t>(first)].start;
    Line made;
    for (;;) {
        const bool more = line_at(text, s, width, measure, made, s);
        fresh.push_back(made);
        if (!more) {
            j = lines_.size();
            break;
        }
        if (s < new_after) continue;
        // A line that begins where an old one began, past the change, goes on
        // as the old ones did: the text from there on is the same.
        while (j < lines_.size() &&
               (lines_[j].start < old_after || static_cast<long>(lines_[j].start) + delta < s))
            ++j;
        if (j < lines_.size() && static_cast<long>(lines_[j].start) + delta == s) break;
    }
    for (std::size_t k = j; k < lines_.size(); ++k) {
        lines_[k].start = static_cast<UINT>(static_cast<long>(lines_[k].start) + delta);
        lines_[k].end = static_cast<UINT>(static_cast<long>(lines_[k].end) + delta);
    }
    const auto from = lines_.begin() + first;
    const int dropped = static_cast<int>(j) - first;
    lines_.erase(from, lines_.begin() + static_cast<long>(j));
    lines_.insert(lines_.begin() + first, fresh.begin(), fresh.end());
    ++generation_;
    splice_ = Splice{false, first, dropped, static_cast<int>(fresh.size())};
}

bool LineLayout::line_at(std::string_view text, UINT s, int width, const Measure& measure,
                         Line& line, UINT& next) {
    std::size_t found = text.find("\r\n", s);
    const bool last = found == std::string_view::npos;
    const UINT to = static_cast<UINT>(last ? text.size() : found);
    line = width > 0 ? next_line(text, s, to, width, measure) : Line{s, to};
    if (line.end < to) {
        next = line.end;
        return true;
    }
    next = to + 2;
    return !last;
}

LineLayout::Line LineLayout::next_line(std::string_view text, UINT s, UINT to, int width,
                                       const Measure& measure) {
    auto fits = [&](UINT n) { return measure(text.substr(s, n)) <= width; };
    const UINT rest = to - s;
    if (rest == 0 || fits(rest)) return Line{s, to};
    // The most characters that fit: grow by doubling, then halve the gap.
    UINT good = 0;
    UINT bad = 1;
    while (bad < rest && fits(bad)) {
        good = bad;
        bad = std::min<UINT>(static_cast<UINT>(bad * 2), rest);
    }
    if (bad == rest && fits(bad)) good = bad;
    while (bad - good > 1) {
        const UINT mid = static_cast<UINT>(good + (bad - good) / 2);
        (fits(mid) ? good : bad) = mid;
    }
    const UINT p = s + std::max<UINT>(good, 1);
    if (p >= to) return Line{s, to};
    UINT next;
    if (is_blank(text[p])) {
        next = p;
        while (next < to && is_blank(text[next]))
            ++next;
    } else {
        UINT b = p;
        while (b > s && !is_blank(text[b - 1]))
            --b;
        next = b > s ? b : p;
    }
    if (next >= to) return Line{s, to};
    return Line{s, next};
}

UINT LineLayout::start(int line) const {
    line = std::clamp(line, 0, count() - 1);
    return lines_[static_cast<std::size_t>(line)].start;
}

UINT LineLayout::end(int line) const {
    line = std::clamp(line, 0, count() - 1);
    return lines_[static_cast<std::size_t>(line)].end;
}

int LineLayout::line_of(UINT pos) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                               [](UINT p, const Line& l) { return p < l.start; });
    return std::max(0, static_cast<int>(it - lines_.begin()) - 1);
}

}  // namespace user::edit
