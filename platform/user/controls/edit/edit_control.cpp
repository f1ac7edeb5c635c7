/*
 * Implements the edit control's behaviour. EditControl turns window messages into changes to its
 * model (text, selection, undo, line layout) and into views of it through EditView (scrolling,
 * caret, painting). Typing, pasting, deleting and undo each yield a ChangeResult that
 * finish_change turns into scrolling, repainting and notifications. Moving the selection goes
 * through select, which repaints and, when focused, places the caret. A mouse drag sets tracking_
 * and takes the capture, and while the pointer is outside the format rectangle a timer keeps
 * scrolling until end_drag. Because a parent may destroy the window while handling a notification,
 * the code checks gone() before touching the window again.
 */
#include "platform/user/controls/edit/edit_control.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/kernel/memory/local_heap.h"
#include "platform/kernel/task.h"
#include "platform/user/controls/edit/text_positions.h"
#include "platform/user/controls/scrollbar/scroll_codes.h"
#include "platform/user/robot_query.h"
#include "win/clipboard.h"
#include "win/gdi.h"
#include "win/memory.h"
#include "win/strings.h"

namespace user::edit {

namespace {

// A control whose instance has no program keeps its text in a segment of its own.
constexpr std::uint32_t kOwnHeapStart = 16;

// Packs signed 16-bit x and y, so sign extension keeps positions left of or above the client area
// negative during a drag.
POINT point_of(LPARAM lp) {
    const auto v = static_cast<DWORD>(lp);
    return POINT{static_cast<std::int16_t>(LOWORD(v)), static_cast<std::int16_t>(HIWORD(v))};
}

bool key_down_now(int vk) {
    // GetKeyState is negative while the key is down.
    return GetKeyState(vk) < 0;
}

// Text for a single-line control ends at the first line end.
std::string_view first_line(std::string_view s) {
    // find answers npos when the character is absent, so the whole string is kept; "ab\r\ncd"
    // gives "ab".
    return s.substr(0, std::min(s.find('\r'), s.find('\n')));
}

}  // namespace

// The text goes on the heap of the task that owns cs.hInstance, else the current task's, else a
// private segment and local heap that the control owns. A failing model, or initial text that will
// not fit, makes it answer null.
std::shared_ptr<EditControl> EditControl::create(HWND hwnd, const CREATESTRUCT& cs) {
    kernel::Task* task = kernel::task_from_instance(cs.hInstance);
    if (!task) task = kernel::current_task();
    std::unique_ptr<std::uint8_t[]> segment;
    std::unique_ptr<kernel::LocalHeap> heap;
    kernel::LocalHeap* use = task ? &task->heap() : nullptr;
    if (!use) {
        segment = std::make_unique<std::uint8_t[]>(kernel::Task::kSegmentSize);
        heap = std::make_unique<kernel::LocalHeap>(
            segment.get(), kOwnHeapStart, static_cast<std::uint32_t>(kernel::Task::kSegmentSize));
        use = heap.get();
    }
    std::shared_ptr<EditControl> control(
        new EditControl(hwnd, cs, *use, std::move(segment), std::move(heap)));
    if (!control->model_.create()) return nullptr;
    control->view_ = std::make_unique<EditView>(hwnd, control->style_, control->model_);
    if (control->style_ & ES_PASSWORD) control->view_->set_password_char('*');
    // A null name, a resource id or an empty string leaves the control empty.
    if (cs.lpszName && !IS_INTRESOURCE(cs.lpszName) && *cs.lpszName &&
        !control->model_.set_text(cs.lpszName)) {
        control->model_.release();
        return nullptr;
    }
    return control;
}

EditControl::EditControl(HWND hwnd, const CREATESTRUCT& cs, kernel::LocalHeap& heap,
                         std::unique_ptr<std::uint8_t[]> own_segment,
                         std::unique_ptr<kernel::LocalHeap> own_heap)
    : hwnd_(hwnd),
      style_(static_cast<DWORD>(cs.style)),
      id_(static_cast<WORD>(cs.hMenu)),
      own_segment_(std::move(own_segment)),
      own_heap_(std::move(own_heap)),
      model_(heap, (cs.style & ES_MULTILINE) != 0) {}

EditControl::~EditControl() {
    // The view is built on the model, so it goes first, before the model gives its text back to
    // the heap.
    view_.reset();
    model_.release();
}

bool EditControl::focused() const {
    return GetFocus() == hwnd_;
}

void EditControl::notify(WORD code) {
    // A parent that destroyed the control on an earlier notification hears no more.
    if (gone()) return;
    const HWND parent = GetParent(hwnd_);
    if (parent) SendMessage(parent, WM_COMMAND, id_, MAKELPARAM(hwnd_, code));
}

void EditControl::refresh() {
    InvalidateRect(hwnd_, nullptr, FALSE);
    // Only the focused window owns the caret.
    if (focused()) view_->place_caret();
}

void EditControl::select(UINT anchor, UINT caret, bool scroll) {
    model_.set_selection(anchor, caret);
    // With scroll false the view stays where it is; drag_step passes false because it has already
    // scrolled.
    if (scroll) view_->scroll_into_view(model_.caret());
    refresh();
}

void EditControl::move_caret(UINT to, bool extend) {
    // Extending keeps the anchor, so Shift with an arrow grows the selection from where it began;
    // otherwise both ends meet at the new caret.
    select(extend ? model_.anchor() : to, to);
}

void EditControl::finish_change(const ChangeResult& r) {
    if (r.changed) {
        view_->scroll_into_view(model_.caret());
        view_->invalidate_change();
        if (focused()) view_->place_caret();
    }
    // Error notices come first, then EN_UPDATE and EN_CHANGE, which are sent only when something
    // changed.
    if (r.no_room) notify(EN_ERRSPACE);
    if (r.truncated) notify(EN_MAXTEXT);
    if (r.changed) notify(EN_UPDATE);
    if (r.changed) notify(EN_CHANGE);
}

// Binary search for the longest prefix of text that still fits: lo is the longest known fit and hi
// the longest still possible. With 10 characters of which 6 fit, mid 5 fits (lo 5), mid 7 does not
// (hi 6), mid 6 fits (lo 6), and 6 characters come back.
std::string_view EditControl::fit_width(std::string_view text) const {
    const std::string now = model_.text();
    const std::string head = now.substr(0, model_.sel_start());
    const std::string tail = now.substr(model_.sel_end());
    const RECT f = view_->format_rect();
    auto fits = [&](std::size_t n) {
        // Measures the whole line as it would read after the replacement against the format
        // rectangle's width.
        return view_->measure(head + std::string(text.substr(0, n)) + tail) <= f.right - f.left;
    };
    if (fits(text.size())) return text;
    std::size_t lo = 0;
    std::size_t hi = text.size() - 1;
    while (lo < hi) {
        // Rounding up makes each step move lo or hi: lo 5 and hi 6 try 6.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.substr(0, lo);
}

void EditControl::replace_selection(std::string_view text, ChangeKind kind) {
    // A single-line control that does not scroll sideways takes only what it can show.
    bool cut = false;
    if (!multiline() && !(style_ & ES_AUTOHSCROLL)) {
        const std::string_view fitted = fit_width(text);
        // A cut here raises EN_MAXTEXT even if the model took all it was given.
        cut = fitted.size() < text.size();
        text = fitted;
    }
    ChangeResult r = model_.replace_selection(text, kind);
    r.truncated = r.truncated || cut;
    finish_change(r);
}

bool EditControl::undo() {
    const ChangeResult r = model_.undo();
    finish_change(r);
    return r.changed;
}

void EditControl::copy() {
    // Nothing is copied with an empty selection or while a password character is set.
    if (model_.sel_start() == model_.sel_end() || view_->password_char()) return;
    const std::string text = model_.store().substr(
        model_.sel_start(), static_cast<UINT>(model_.sel_end() - model_.sel_start()));
    // The block has room for the terminator; once SetClipboardData takes it the clipboard owns it,
    // so it is freed here only when the clipboard cannot be opened.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    if (!block) return;
    if (char* p = GlobalLock(block)) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    if (!OpenClipboard(hwnd_)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

void EditControl::paste() {
    if (!OpenClipboard(hwnd_)) return;
    std::string text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* p = GlobalLock(block)) {
            // strnlen is bounded by the block's size, so data with no terminator is not read past
            // its end.
            text.assign(p, strnlen(p, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    if (text.empty()) return;
    // A single-line control takes only the first line of the pasted text.
    replace_selection(multiline() ? std::string_view(text) : first_line(text), ChangeKind::Other);
}

void EditControl::clear() {
    if (model_.sel_start() != model_.sel_end()) replace_selection({}, ChangeKind::Other);
}

bool EditControl::key_down(UINT vk) {
    const bool shift = key_down_now(VK_SHIFT);
    const bool ctrl = key_down_now(VK_CONTROL);
    const std::string text = model_.text();
    const LineLayout& lines = model_.lines();
    const UINT caret = model_.caret();
    const bool has_selection = model_.sel_start() != model_.sel_end();
    const int line = lines.line_of(caret);
    // -1 clears the remembered column; only vertical moves set it.
    int goal = -1;
    UINT to = caret;
    switch (vk) {
        case VK_LEFT:
        case VK_RIGHT: {
            const bool left = vk == VK_LEFT;
            if (ctrl)
                to = left ? previous_word(text, caret) : next_word(text, caret);
            else if (has_selection && !shift)
                to = left ? model_.sel_start() : model_.sel_end();
            else
                to = left ? previous_char(text, caret) : next_char(text, caret);
            break;
        }
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            if (!multiline()) {
                // A single line treats Up and Page Up as Left, and Down and Page Down as Right.
                to = (vk == VK_UP || vk == VK_PRIOR) ? previous_char(text, caret)
                                                     : next_char(text, caret);
                break;
            }
            const int step =
                (vk == VK_UP || vk == VK_DOWN) ? 1 : std::max(1, view_->visible_lines() - 1);
            const int dir = (vk == VK_UP || vk == VK_PRIOR) ? -1 : 1;
            // The remembered pixel column carries across consecutive vertical moves, so passing a
            // short line does not lose the column.
            goal = goal_x_ >= 0 ? goal_x_ : view_->x_in_line(caret);
            const int target = std::clamp(line + dir * step, 0, lines.count() - 1);
            if (vk == VK_PRIOR || vk == VK_NEXT)
                view_->scroll_to(view_->top_line() + (target - line), view_->x_offset());
            to = target == line ? caret : view_->position_on_line(target, goal);
            break;
        }
        case VK_HOME:
            to = ctrl ? 0 : lines.start(line);
            break;
        case VK_END:
            // An x of 0x7FFF lands on the last position of the line.
            to = ctrl ? static_cast<UINT>(text.size()) : view_->position_on_line(line, 0x7FFF);
            break;
        case VK_DELETE:
            if (shift) {
                // Shift+Delete cuts: copy, then delete the selection.
                copy();
                clear();
            } else {
                finish_change(model_.delete_forward());
            }
            return true;
        case VK_INSERT:
            // Ctrl+Insert copies and Shift+Insert pastes; with both held it does both.
            if (ctrl) copy();
            if (shift) paste();
            return true;
        default:
            // Other keys go to the default procedure.
            return false;
    }
    move_caret(to, shift);
    // The column is stored after the move so the next vertical key reuses it.
    goal_x_ = goal;
    return true;
}

void EditControl::char_typed(BYTE ch) {
    goal_x_ = -1;
    if (ch == '\b') {
        finish_change(model_.delete_back());
        return;
    }
    if (ch == '\r') {
        // A single-line control ignores Enter and Tab.
        if (multiline()) replace_selection("\r\n", ChangeKind::Typing);
        return;
    }
    if (ch == '\t') {
        if (multiline()) replace_selection("\t", ChangeKind::Typing);
        return;
    }
    if (ch < 0x20 || ch == 0x7F) return;  // Ctrl+letters belong to the program's accelerators
    char c = static_cast<char>(ch);
    // With both case styles the lower case wins: 'a' becomes 'A' and then 'a' again.
    if (style_ & ES_UPPERCASE) c = AnsiUpperChar(c);
    if (style_ & ES_LOWERCASE) c = AnsiLowerChar(c);
    replace_selection(std::string_view(&c, 1), ChangeKind::Typing);
}

void EditControl::mouse_down(POINT p, WPARAM keys) {
    // SetFocus runs WM_SETFOCUS, and with it EN_SETFOCUS, before it returns.
    if (!focused()) SetFocus(hwnd_);
    // The parent may destroy the control on hearing EN_SETFOCUS.
    if (gone()) return;
    goal_x_ = -1;
    const UINT at = view_->position_at(p);
    // A Shift-click extends from the existing anchor.
    select((keys & MK_SHIFT) ? model_.anchor() : at, at);
    // The capture keeps moves and the release outside the control coming here.
    SetCapture(hwnd_);
    tracking_ = true;
}

bool EditControl::drag_lost(bool button_down) {
    if (!tracking_) return true;
    // The drag goes on only while this window holds the capture and the button is down; anything
    // else ends it.
    if (GetCapture() == hwnd_ && button_down) return false;
    // The button came up where the control did not hear it, or another
    // window took the mouse.
    end_drag();
    return true;
}

void EditControl::mouse_move(POINT p, WPARAM keys) {
    if (drag_lost((keys & MK_LBUTTON) != 0)) return;
    // Kept so the timer can go on scrolling toward the last pointer position.
    drag_point_ = p;
    select(model_.anchor(), view_->position_at(p));
    const RECT f = view_->format_rect();
    const bool outside = p.x < f.left || p.x >= f.right || p.y < f.top || p.y >= f.bottom;
    // The timer runs only while the pointer is outside the format rectangle and stops once it
    // comes back in.
    if (outside)
        SetTimer(hwnd_, kDragTimer, kDragInterval, nullptr);
    else
        KillTimer(hwnd_, kDragTimer);
}

void EditControl::drag_step() {
    if (drag_lost(true)) {
        KillTimer(hwnd_, kDragTimer);
        return;
    }
    const RECT f = view_->format_rect();
    const POINT p = drag_point_;
    // Each tick scrolls one line vertically and one character width sideways toward the pointer.
    const int dy = p.y < f.top ? -1 : p.y >= f.bottom ? 1 : 0;
    const int dx = p.x < f.left ? -view_->char_width() : p.x >= f.right ? view_->char_width() : 0;
    view_->scroll_to(view_->top_line() + dy, view_->x_offset() + dx);
    // The selection reaches the last whole line shown on that side.
    POINT inside{std::clamp(p.x, static_cast<int>(f.left), std::max(f.left, f.right - 1)), p.y};
    if (dy < 0) inside.y = f.top;
    // Below the rectangle the selection reaches the top of the last visible line.
    if (dy > 0) inside.y = f.top + (view_->visible_lines() - 1) * view_->line_height();
    select(model_.anchor(), view_->position_at(inside), false);
}

void EditControl::end_drag() {
    if (!tracking_) return;
    tracking_ = false;
    KillTimer(hwnd_, kDragTimer);
    // The capture is released only if it is still ours, so another window's capture is left alone.
    if (GetCapture() == hwnd_) ReleaseCapture();
}

void EditControl::double_click(POINT p) {
    const std::string text = model_.text();
    // word_at answers the word's first and last positions around the clicked point, which become
    // anchor and caret.
    const auto [first, last] = word_at(text, view_->position_at(p));
    select(first, last);
}

void EditControl::scroll_bar(bool vertical, WORD code, int thumb) {
    // The notice goes out before scrolling, and the parent may destroy the control in answer.
    notify(vertical ? EN_VSCROLL : EN_HSCROLL);
    if (gone()) return;
    if (vertical) {
        // Vertical scrolling counts lines: a line step of 1 and a page one line short of the
        // visible lines, over 0 to the line count.
        const ScrollSteps steps{1, std::max(1, view_->visible_lines() - 1), 0,
                                model_.lines().count()};
        const std::optional<int> top = scroll_position(code, view_->top_line(), thumb, steps);
        // An empty answer leaves the view where it is.
        if (!top) return;
        view_->scroll_to(*top, view_->x_offset());
    } else {
        const RECT f = view_->format_rect();
        const ScrollSteps steps{view_->char_width(), std::max(1, f.right - f.left), 0,
                                view_->widest_line()};
        const std::optional<int> x =
            scroll_position(code, view_->x_offset(), thumb * view_->char_width(), steps);
        if (!x) return;
        view_->scroll_to(view_->top_line(), *x);
    }
    if (focused()) view_->place_caret();
}

LRESULT EditControl::line_length(WPARAM pos) const {
    const LineLayout& lines = model_.lines();
    // 0xFFFF counts the unselected characters on the selection's lines: in "hello world" with 3 to
    // 8 selected, 3 + (11 - 8) = 6.
    if (pos == 0xFFFF) {
        // The characters on the selection's lines that are not selected.
        const UINT s = model_.sel_start();
        const UINT e = model_.sel_end();
        const int first = lines.line_of(s);
        const int last = lines.line_of(e);
        return static_cast<LRESULT>((s - lines.start(first)) +
                                    (lines.end(last) - std::min(e, lines.end(last))));
    }
    // Positions past the end are clamped, so they ask about the last line.
    const int line = lines.line_of(std::min<UINT>(pos, model_.length()));
    return static_cast<LRESULT>(lines.end(line) - lines.start(line));
}

LRESULT EditControl::get_line(int line, char* buffer) const {
    const LineLayout& lines = model_.lines();
    if (!buffer || line < 0 || line >= lines.count()) return 0;
    WORD max = 0;
    // The first WORD of the buffer holds its capacity on entry; it is read with memcpy, and the
    // line is copied without a terminator, answering the count.
    std::memcpy(&max, buffer, sizeof max);
    const std::string text = model_.store().substr(
        lines.start(line), static_cast<UINT>(lines.end(line) - lines.start(line)));
    const std::size_t n = std::min<std::size_t>(text.size(), max);
    std::memcpy(buffer, text.data(), n);
    return static_cast<LRESULT>(n);
}

LRESULT EditControl::get_text(WPARAM max, char* buffer) const {
    if (!buffer || max == 0) return 0;
    TextStore::View v(model_.store());
    // max counts the terminator: max 5 on "hello world" copies "hell" and answers 4.
    const std::size_t n = std::min<std::size_t>(v.text().size(), max - 1u);
    std::memcpy(buffer, v.text().data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT EditControl::set_text(const char* text) {
    std::string_view s = text ? text : "";
    // A single-line control keeps only the first line.
    if (!multiline()) s = first_line(s);
    if (!model_.set_text(s)) {
        notify(EN_ERRSPACE);
        return FALSE;
    }
    // New text is shown from its top-left.
    view_->scroll_to(0, 0);
    refresh();
    notify(EN_UPDATE);
    notify(EN_CHANGE);
    return TRUE;
}

LRESULT EditControl::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC hdc = BeginPaint(hwnd_, &ps);
            // The selection shows while focused, or always with ES_NOHIDESEL.
            view_->paint(hdc, focused() || (style_ & ES_NOHIDESEL), IsWindowEnabled(hwnd_));
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_CREATE:
            view_->resize();
            return 0;
        case WM_SIZE:
            view_->resize();
            view_->scroll_into_view(model_.caret());
            refresh();
            return 0;
        case WM_SETFONT:
            view_->set_font(static_cast<HFONT>(wp));
            if (focused()) {
                // The caret is remade at the new font's line height.
                CreateCaret(hwnd_, 0, 1, view_->line_height());
                ShowCaret(hwnd_);
            }
            view_->scroll_into_view(model_.caret());
            if (focused()) view_->place_caret();
            // A nonzero low word of lp asks for a repaint with erase.
            if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return view_->font();
        case WM_SETFOCUS:
            CreateCaret(hwnd_, 0, 1, view_->line_height());
            view_->place_caret();
            ShowCaret(hwnd_);
            InvalidateRect(hwnd_, nullptr, FALSE);
            notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            end_drag();
            InvalidateRect(hwnd_, nullptr, FALSE);
            notify(EN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        case WM_GETDLGCODE:
            // DLGC_WANTALLKEYS lets Enter and Tab reach a multi-line control inside a dialog.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                   (multiline() ? DLGC_WANTALLKEYS : 0);
        case WM_KEYDOWN:
            if (key_down(wp)) return 0;
            // Keys key_down does not handle go to the default procedure.
            break;
        case WM_CHAR:
            char_typed(static_cast<BYTE>(wp));
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Backspace undoes.
            if (wp == VK_BACK) {
                undo();
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            mouse_down(point_of(lp), wp);
            return 0;
        case WM_MOUSEMOVE:
            mouse_move(point_of(lp), wp);
            return 0;
        case WM_LBUTTONUP:
        // WM_CANCELMODE ends a drag just as the button's release does.
        case WM_CANCELMODE:
            end_drag();
            return 0;
        case WM_TIMER:
            // Other timers go to the default procedure.
            if (wp != kDragTimer) break;
            drag_step();
            return 0;
        case WM_LBUTTONDBLCLK:
            double_click(point_of(lp));
            return 0;
        case WM_MOUSEWHEEL:
            // A single line has nothing to scroll by the wheel: its parent may.
            if (!multiline()) break;
            // A zero answer from wheel_ scrolls nothing.
            if (const int lines = wheel_.lines(static_cast<std::int16_t>(wp))) {
                view_->scroll_to(view_->top_line() + lines, view_->x_offset());
                if (focused()) view_->place_caret();
            }
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            scroll_bar(msg == WM_VSCROLL, wp,
                       static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lp))));
            return 0;
        case WM_SETTEXT:
            return set_text(reinterpret_cast<const char*>(lp));
        case WM_GETTEXT:
            return get_text(wp, reinterpret_cast<char*>(lp));
        case WM_GETTEXTLENGTH:
            return model_.length();
        case WM_CUT:
            copy();
            clear();
            return 0;
        case WM_COPY:
            copy();
            return 0;
        case WM_PASTE:
            paste();
            return 0;
        case WM_CLEAR:
            clear();
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            return undo() ? TRUE : FALSE;
        case EM_GETSEL:
            return MAKELONG(model_.sel_start(), model_.sel_end());
        case EM_SETSEL: {
            const auto v = static_cast<DWORD>(lp);
            goal_x_ = -1;
            // wp 0 scrolls the caret into view; a nonzero wp leaves the view alone.
            select(LOWORD(v), HIWORD(v), wp == 0);
            return TRUE;
        }
        case EM_GETRECT:
            if (auto* r = reinterpret_cast<RECT*>(lp)) *r = view_->format_rect();
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP:
            if (auto* r = reinterpret_cast<const RECT*>(lp)) {
                view_->set_format_rect(*r);
                // EM_SETRECTNP changes the rectangle without repainting.
                if (msg == EM_SETRECT) InvalidateRect(hwnd_, nullptr, TRUE);
            }
            return 0;
        case EM_SCROLL:
            // Scrolls vertically with a thumb of 0.
            scroll_bar(true, wp, 0);
            return 0;
        case EM_LINESCROLL: {
            const auto v = static_cast<DWORD>(lp);
            // Both counts are signed; characters become pixels through the character width.
            const int lines = static_cast<std::int16_t>(LOWORD(v));
            const int chars = static_cast<std::int16_t>(HIWORD(v));
            view_->scroll_to(view_->top_line() + lines,
                             view_->x_offset() + chars * view_->char_width());
            if (focused()) view_->place_caret();
            return TRUE;
        }
        case EM_GETMODIFY:
            return model_.modified() ? TRUE : FALSE;
        case EM_SETMODIFY:
            model_.set_modified(wp != 0);
            return 0;
        case EM_GETLINECOUNT:
            return model_.lines().count();
        case EM_LINEINDEX: {
            const int line =
                wp == 0xFFFF ? model_.lines().line_of(model_.caret()) : static_cast<int>(wp);
            // 0xFFFF means the caret's line; a line past the last answers -1.
            return line < model_.lines().count() ? static_cast<LRESULT>(model_.lines().start(line))
                                                 : -1;
        }
        case EM_LINEFROMCHAR: {
            const UINT pos =
                wp == 0xFFFF ? model_.sel_start() : std::min<UINT>(wp, model_.length());
            return model_.lines().line_of(pos);
        }
        case EM_LINELENGTH:
            return line_length(wp);
        case EM_GETLINE:
            return get_line(static_cast<int>(wp), reinterpret_cast<char*>(lp));
        case EM_SETHANDLE:
            // The block the control held before goes back to the caller.
            model_.set_handle(static_cast<HLOCAL>(wp));
            view_->scroll_to(0, 0);
            refresh();
            return 0;
        case EM_GETHANDLE:
            return model_.handle();
        case EM_LIMITTEXT:
            model_.set_limit(wp);
            return 0;
        case EM_CANUNDO:
            return model_.can_undo() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            model_.empty_undo();
            return 0;
        case EM_SETPASSWORDCHAR:
            view_->set_password_char(static_cast<char>(wp));
            InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case EM_REPLACESEL:
            // A null lp replaces the selection with nothing, deleting it.
            replace_selection(lp ? reinterpret_cast<const char*>(lp) : "", ChangeKind::Other);
            return 0;
        case EM_SETFONT:
            return handle(WM_SETFONT, wp, lp);
        case EM_GETTHUMB:
            return view_->top_line();
        case kRobotQuery: {
            auto* answer = reinterpret_cast<RobotAnswer*>(lp);
            if (!answer) return FALSE;
            if (wp == RobotQuery::Selection) {
                answer->value = model_.sel_start();
                answer->value2 = model_.sel_end();
                return TRUE;
            }
            if (wp == RobotQuery::Text) {
                answer->text = model_.text();
                // The text is masked with the password character at the same length.
                if (view_->password_char())
                    answer->text.assign(answer->text.size(), view_->password_char());
                return TRUE;
            }
            // Other queries go to the default procedure.
            break;
        }
        default:
            break;
    }
    return DefWindowProc(hwnd_, msg, wp, lp);
}

}  // namespace user::edit
