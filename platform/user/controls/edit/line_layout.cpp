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
    const bool wrapping = wrap_width > 0 && measure;
    std::size_t from = 0;
    for (;;) {
        std::size_t to = text.find("\r\n", from);
        const bool last = to == std::string_view::npos;
        if (last) to = text.size();
        if (wrapping)
            wrap(text, static_cast<UINT>(from), static_cast<UINT>(to), wrap_width, measure);
        else
            lines_.push_back(Line{static_cast<UINT>(from), static_cast<UINT>(to)});
        if (last) break;
        from = to + 2;
    }
}

void LineLayout::wrap(std::string_view text, UINT from, UINT to, int width,
                      const Measure& measure) {
    auto fits = [&](UINT s, UINT n) { return measure(text.substr(s, n)) <= width; };
    UINT s = from;
    for (;;) {
        const UINT rest = to - s;
        if (rest == 0 || fits(s, rest)) {
            lines_.push_back(Line{s, to});
            return;
        }
        // The most characters that fit: grow by doubling, then halve the gap.
        UINT good = 0;
        UINT bad = 1;
        while (bad < rest && fits(s, bad)) {
            good = bad;
            bad = std::min<UINT>(static_cast<UINT>(bad * 2), rest);
        }
        if (bad == rest && fits(s, bad)) good = bad;
        while (bad - good > 1) {
            const UINT mid = static_cast<UINT>(good + (bad - good) / 2);
            (fits(s, mid) ? good : bad) = mid;
        }
        const UINT p = s + std::max<UINT>(good, 1);
        if (p >= to) {
            lines_.push_back(Line{s, to});
            return;
        }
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
        if (next >= to) {
            lines_.push_back(Line{s, to});
            return;
        }
        lines_.push_back(Line{s, next});
        s = next;
    }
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
