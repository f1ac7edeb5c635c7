/*
 * Turns the model's lines into pixels: it measures text in a memory DC holding the control's font,
 * keeps the top line and a horizontal pixel offset, maps positions to points and back, keeps the
 * scroll bars in step and paints. Any change of font, password character or format rectangle goes
 * through relayout(), which gives the model a measure callback bound to this view and then
 * re-clamps the scroll position. A password character makes measuring and painting use that
 * character in place of the text. Line widths are cached by layout generation, so a change of one
 * splice remeasures only its lines.
 */
#include "platform/user/controls/edit/edit_view.h"

#include <algorithm>
#include <string>

#include "platform/user/controls/edit/text_positions.h"
#include "win/gdi.h"

namespace user::edit {

namespace {

// The space kept free left and right of the text inside the client area.
constexpr int kMargin = 1;

}  // namespace

EditView::EditView(HWND hwnd, DWORD style, EditModel& model)
    : hwnd_(hwnd), style_(style), model_(model) {
    measure_dc_ = CreateCompatibleDC(0);
    update_metrics();
    // Lines start unwrapped; resize() or set_format_rect() later supplies the width.
    model_.set_wrap(0, [this](std::string_view s) { return measure(s); });
}

EditView::~EditView() {
    if (measure_dc_) DeleteDC(measure_dc_);
}

bool EditView::wraps() const {
    return (style_ & ES_MULTILINE) && !(style_ & ES_AUTOHSCROLL);
}

void EditView::set_font(HFONT font) {
    font_ = font;
    update_metrics();
    relayout();
}

void EditView::set_password_char(char c) {
    password_char_ = (style_ & ES_MULTILINE) ? 0 : c;
    relayout();
}

void EditView::update_metrics() {
    if (!measure_dc_) return;
    SelectObject(measure_dc_, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    if (GetTextMetrics(measure_dc_, &tm)) {
        // Both stay at least 1, so the divisions by line height and character width elsewhere
        // never divide by zero.
        line_height_ = std::max(1, tm.tmHeight);
        char_width_ = std::max(1, tm.tmAveCharWidth);
    }
}

int EditView::measure(std::string_view s) const {
    if (s.empty()) return 0;
    if (password_char_) {
        const char c = password_char_;
        // Every masked character has the same width: the low word of the extent of one, times the
        // count.
        return static_cast<int>(s.size()) * LOWORD(GetTextExtent(measure_dc_, &c, 1));
    }
    // Without a DC, widths are counts times the average character width.
    if (!measure_dc_) return static_cast<int>(s.size()) * char_width_;
    return LOWORD(
        GetTabbedTextExtent(measure_dc_, s.data(), static_cast<int>(s.size()), 0, nullptr));
}

void EditView::resize() {
    // Once EM_SETRECT has set the rectangle, resizing no longer replaces it.
    if (!custom_format_) {
        RECT c{};
        GetClientRect(hwnd_, &c);
        // A client area 0..100 wide gives 1..99; the right edge never falls left of the left, so
        // the width is never negative.
        format_ =
            RECT{c.left + kMargin, c.top, std::max(c.left + kMargin, c.right - kMargin), c.bottom};
    }
    relayout();
}

void EditView::set_format_rect(const RECT& r) {
    format_ = r;
    custom_format_ = true;
    relayout();
}

void EditView::relayout() {
    const int width = format_.right - format_.left;
    // A control that has no width yet keeps its lines whole until it is sized.
    model_.set_wrap(wraps() && width > 0 ? width : 0,
                    [this](std::string_view s) { return measure(s); });
    // The line count may have shrunk, so the top line and offset are clamped again; this also
    // brings the scroll bars up to date.
    scroll_to(top_, x_offset_);
}

int EditView::visible_lines() const {
    return std::max(1, (format_.bottom - format_.top) / line_height_);
}

int EditView::x_in_line(UINT pos) const {
    const LineLayout& lines = model_.lines();
    const int line = lines.line_of(pos);
    const UINT start = lines.start(line);
    TextStore::View v(model_.store());
    // A line that starts past the text (a stale layout) also answers 0.
    if (pos <= start || start >= v.text().size()) return 0;
    return measure(v.text().substr(start, pos - start));
}

POINT EditView::point_of(UINT pos) const {
    const int line = model_.lines().line_of(pos);
    return POINT{format_.left - x_offset_ + x_in_line(pos),
                 format_.top + (line - top_) * line_height_};
}

UINT EditView::position_on_line(int line, int x) const {
    const LineLayout& lines = model_.lines();
    line = std::clamp(line, 0, lines.count() - 1);
    const UINT start = lines.start(line);
    UINT end = lines.end(line);
    // A wrapped line ends where the next begins; the caret stays before that.
    if (line + 1 < lines.count() && lines.start(line + 1) == end && end > start) --end;
    TextStore::View v(model_.store());
    std::string_view t = v.text();
    if (end > t.size()) end = static_cast<UINT>(t.size());
    if (start >= end || x <= 0) return start;
    // The last character boundary at or left of x, then the nearer of it and the next.
    UINT lo = 0;
    UINT hi = end - start;
    while (lo < hi) {
        // Rounding mid up keeps lo moving, so the search ends with lo the most characters whose
        // width is at most x.
        const UINT mid = (lo + hi + 1) / 2;
        if (measure(t.substr(start, mid)) <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    UINT pos = start + lo;
    if (pos < end) {
        const int left = measure(t.substr(start, lo));
        const int right = measure(t.substr(start, lo + 1));
        // Example: the boundary at 40 pixels, the next at 50, x 46: 46-40 > 50-46, so the caret
        // goes after the character.
        if (x - left > right - x) ++pos;
    }
    return snap_position(t, pos);
}

UINT EditView::position_at(POINT client) const {
    int line = top_;
    if (model_.multiline())
        line += (client.y - format_.top) / line_height_ - (client.y < format_.top ? 1 : 0);
    return position_on_line(line, client.x - format_.left + x_offset_);
}

int EditView::widest_line() const {
    const LineLayout& lines = model_.lines();
    // The cache stays good until the layout's generation moves on.
    if (widest_known_ && widest_generation_ == lines.generation()) return widest_;
    TextStore::View v(model_.store());
    auto width_of = [&](int i) {
        const UINT s = lines.start(i);
        const UINT e = std::min<UINT>(lines.end(i), static_cast<UINT>(v.text().size()));
        return e > s ? measure(v.text().substr(s, e - s)) : 0;
    };
    const LineLayout::Splice& splice = lines.last_splice();
    // Only when exactly one layout step has passed, it was a splice and not a whole relayout, and
    // the removed lines lie within the cache.
    const bool one_step = widest_known_ && widest_generation_ + 1 == lines.generation() &&
                          !splice.whole &&
                          splice.first + splice.removed <= static_cast<int>(widths_.size());
    if (one_step) {
        // Only the lines of the last change are measured again.
        const auto at = widths_.begin() + splice.first;
        widths_.erase(at, at + splice.removed);
        std::vector<int> fresh;
        for (int i = 0; i < splice.inserted; ++i)
            fresh.push_back(width_of(splice.first + i));
        widths_.insert(widths_.begin() + splice.first, fresh.begin(), fresh.end());
    } else {
        widths_.clear();
        for (int i = 0; i < lines.count(); ++i)
            widths_.push_back(width_of(i));
    }
    widest_ = widths_.empty() ? 0 : *std::max_element(widths_.begin(), widths_.end());
    widest_generation_ = lines.generation();
    widest_known_ = true;
    return widest_;
}

EditView::ScrollBars EditView::scroll_bars() const {
    ScrollBars b;
    b.lines_max = std::max(0, model_.lines().count() - 1);
    b.line_pos = top_;
    if (!wraps()) {
        // The horizontal bar counts average character widths, not pixels.
        b.chars_max = widest_line() / char_width_;
        b.char_pos = x_offset_ / char_width_;
    }
    return b;
}

namespace {

// The most a bar's range or position holds (16-bit).
constexpr int kBarMax = 0x7FFF;

// Sets one bar to the range 0..`max` and the position `pos` when either differs.
void set_bar(HWND hwnd, int bar, int max, int pos) {
    // A range is at least 1 and at most kBarMax; the position stays inside it.
    max = std::clamp(max, 1, kBarMax);
    pos = std::clamp(pos, 0, max);
    int lo = 0;
    int hi = 0;
    GetScrollRange(hwnd, bar, &lo, &hi);
    const bool range_changed = lo != 0 || hi != max;
    // The range is set without redrawing; SetScrollPos then redraws once, and an unchanged bar is
    // not touched.
    if (range_changed) SetScrollRange(hwnd, bar, 0, max, FALSE);
    if (range_changed || GetScrollPos(hwnd, bar) != pos) SetScrollPos(hwnd, bar, pos, TRUE);
}

}  // namespace

void EditView::sync_scroll_bars() {
    if (!(style_ & (WS_VSCROLL | WS_HSCROLL))) return;
    const ScrollBars b = scroll_bars();
    if (style_ & WS_VSCROLL) set_bar(hwnd_, SB_VERT, b.lines_max, b.line_pos);
    if (style_ & WS_HSCROLL) set_bar(hwnd_, SB_HORZ, b.chars_max, b.char_pos);
}

bool EditView::scroll_to(int top_line, int x_offset) {
    const int last_top = std::max(0, model_.lines().count() - 1);
    top_line = model_.multiline() ? std::clamp(top_line, 0, last_top) : 0;
    x_offset = wraps() ? 0 : std::max(0, x_offset);
    const bool moved = top_line != top_ || x_offset != x_offset_;
    if (moved) {
        top_ = top_line;
        x_offset_ = x_offset;
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // The text or its lines may have changed even where the view did not move.
    sync_scroll_bars();
    return moved;
}

void EditView::scroll_into_view(UINT pos) {
    int top = top_;
    if (model_.multiline()) {
        const int line = model_.lines().line_of(pos);
        if (line < top) top = line;
        if (line >= top + visible_lines()) top = line - visible_lines() + 1;
    }
    int x = x_offset_;
    if (!wraps()) {
        const int width = format_.right - format_.left;
        const int at = x_in_line(pos);
        // Sideways the text moves by a third of the width at a time.
        if (at < x) x = std::max(0, at - width / 3);
        // Example: width 300, x 0, caret at 350: x becomes 350-300+100 = 150, leaving the caret
        // two thirds across.
        if (at > x + width) x = at - width + width / 3;
        if (width <= 0) x = 0;
    }
    scroll_to(top, x);
}

void EditView::invalidate_change() {
    const LineLayout::Splice& splice = model_.lines().last_splice();
    RECT r{};
    GetClientRect(hwnd_, &r);
    if (!splice.whole) {
        // From the first changed line that is visible down to the bottom; when the line count did
        // not change, only the changed lines.
        const int first = std::max(splice.first, top_);
        r.top = std::max(r.top, format_.top + (first - top_) * line_height_);
        if (splice.removed == splice.inserted)
            r.bottom = std::min<int>(
                r.bottom, format_.top + (splice.first + splice.inserted - top_) * line_height_);
    }
    // A change lying wholly below the client area leaves an empty rectangle and nothing is
    // invalidated.
    if (r.bottom > r.top) InvalidateRect(hwnd_, &r, FALSE);
}

void EditView::paint(HDC hdc, bool show_selection, bool enabled) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const HWND parent = GetParent(hwnd_);
    // WM_CTLCOLOR carries the control in the low word and CTLCOLOR_EDIT in the high word.
    const LPARAM kind = MAKELPARAM(hwnd_, CTLCOLOR_EDIT);
    auto brush = static_cast<HBRUSH>(
        parent ? SendMessage(parent, WM_CTLCOLOR, static_cast<WPARAM>(hdc), kind)
               : DefWindowProc(hwnd_, WM_CTLCOLOR, static_cast<WPARAM>(hdc), kind));
    // A system color index plus one serves as a brush here.
    if (!brush) brush = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    FillRect(hdc, &client, brush);
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SelectObject(hdc, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    // The clip set next is undone by RestoreDC; the font, colour and mode set above stay on the
    // DC.
    SaveDC(hdc);
    IntersectClipRect(hdc, format_.left, format_.top, format_.right, format_.bottom);

    const LineLayout& lines = model_.lines();
    TextStore::View v(model_.store());
    const std::string_view t = v.text();
    const UINT sel_from = model_.sel_start();
    const UINT sel_to = model_.sel_end();
    const int origin = format_.left - x_offset_;
    // One line more than fits, so a partly shown bottom line is drawn.
    int last = std::min(lines.count(), top_ + visible_lines() + 1);
    // Only the lines that meet the part being painted.
    int first = top_;
    RECT box{};
    if (GetClipBox(hdc, &box) != ERROR) {
        first = std::max(first, top_ + (box.top - format_.top) / line_height_);
        // Rows meeting the clip box, its bottom rounded up to whole lines.
        last = std::min(last, top_ + (box.bottom - format_.top + line_height_ - 1) / line_height_);
    }
    std::string masked;
    for (int i = first; i < last; ++i) {
        const UINT s = lines.start(i);
        // Lines laid out for a block its program has since changed are not drawn.
        if (s > t.size()) break;
        const UINT e = std::min<UINT>(lines.end(i), static_cast<UINT>(t.size()));
        const int y = format_.top + (i - top_) * line_height_;
        if (e > s) {
            std::string_view shown = t.substr(s, e - s);
            if (password_char_) {
                masked.assign(shown.size(), password_char_);
                shown = masked;
            }
            // Tabs are measured from the line's own origin, as measure() does.
            TabbedTextOut(hdc, origin, y, shown.data(), static_cast<int>(shown.size()), 0, nullptr,
                          origin);
        }
        // Only lines that the selection meets get an inverted box.
        if (show_selection && sel_from < sel_to && sel_from <= e && sel_to > s) {
            const UINT a = std::max(sel_from, s);
            const UINT b = std::min(sel_to, e);
            auto x_at = [&](UINT p) {
                // Under a password character the widths come from that many masked characters,
                // matching what was drawn.
                return p <= s           ? 0
                       : password_char_ ? measure(std::string(p - s, password_char_))
                                        : measure(t.substr(s, p - s));
            };
            RECT r{origin + x_at(a), y, origin + x_at(b), y + line_height_};
            // A selection that runs on past the line's end shows a sliver there.
            if (sel_to > e && i + 1 < lines.count() && lines.start(i + 1) > e)
                r.right += char_width_ / 2;
            if (r.right > r.left) InvertRect(hdc, &r);
        }
    }
    RestoreDC(hdc, -1);
}

void EditView::place_caret() const {
    POINT p = point_of(model_.caret());
    // Puts the caret at the caret end of the selection.
    SetCaretPos(p.x, p.y);
}

}  // namespace user::edit
