/*
 * Runs the topic window class by keeping one TopicView per window in a map keyed by HWND;
 * WM_CREATE adds the entry, WM_DESTROY erases it and show_topic fills it. Layout is built lazily
 * by ensure_layout and cached for one client width. Painting, hit testing and the robot queries
 * all read the same Piece and HotSpot lists, shifted by the scroll offset `top`. Scrolling from
 * keys, scroll bar and wheel all goes through scroll_to, which clamps through update_scroll_bar.
 * Following a hot spot stores its screen rectangle in g_followed and sends kFollowHotSpot to the
 * parent or owner.
 */
#include "topic_window.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "kyx/robot_answers.h"
#include "topic_fonts.h"
#include "topic_layout.h"

namespace winhelp {

namespace {

// Used both for the text of hot spots and for the pens that underline them in paint.
constexpr COLORREF kHotSpotColor = RGB(0, 128, 0);

// Per-window state. `file` is held so the Topic pointer stays valid while it is shown. A
// laid_out_width of -1 means the cached layout must be rebuilt.
struct TopicView {
    std::shared_ptr<const help::HelpFile> file;
    const help::Topic* topic = nullptr;
    bool with_title = true;
    Layout layout;
    int laid_out_width = -1;
    int top = 0;       // pixels scrolled
    int focused = -1;  // hot spot walked to with Tab, -1 none
    int pressed = -1;  // hot spot under a pressed mouse button
};

// A function-local static, so the map exists before the first window message arrives.
std::map<HWND, TopicView>& views() {
    static std::map<HWND, TopicView> v;
    return v;
}

// Returns null for a handle with no entry, such as messages that arrive before WM_CREATE or after
// WM_DESTROY.
TopicView* view_of(HWND hwnd) {
    auto it = views().find(hwnd);
    return it == views().end() ? nullptr : &it->second;
}

int client_width(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r.right - r.left;
}

int client_height(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r.bottom - r.top;
}

// With no topic the layout is just emptied, which gives height 0. Otherwise it is rebuilt only
// when the width differs from the one last used. Text is measured on this window's own DC, so the
// widths match what paint later draws.
void ensure_layout(HWND hwnd, TopicView& v, int width) {
    if (!v.topic) {
        v.layout = Layout{};
        return;
    }
    if (v.laid_out_width == width) return;
    HDC hdc = GetDC(hwnd);
    DcMeasure measure(hdc);
    v.layout = lay_out(*v.topic, width, measure, v.with_title);
    ReleaseDC(hwnd, hdc);
    v.laid_out_width = width;
}

// The height of one line in the default style is the scroll unit. It is kept at 1 or more, so
// line, page and wheel steps never become zero.
int line_step(HWND hwnd) {
    HDC hdc = GetDC(hwnd);
    DcMeasure measure(hdc);
    const int h = measure.line_height(TextStyle{});
    ReleaseDC(hwnd, hdc);
    return std::max(h, 1);
}

// Clamps top into 0..(layout height - client height). For example, a 900-pixel topic in a
// 300-pixel window allows 0..600, and a topic shorter than the window pins top at 0. The clamp
// runs for pop-ups too, before the early return.
void update_scroll_bar(HWND hwnd, TopicView& v) {
    const int max_top = std::max(0, v.layout.height - client_height(hwnd));
    v.top = std::clamp(v.top, 0, max_top);
    // A pop-up is sized to its topic and has no scroll bar.
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_POPUP) return;
    SetScrollRange(hwnd, SB_VERT, 0, max_top, FALSE);
    SetScrollPos(hwnd, SB_VERT, v.top, TRUE);
}

// The -1 never equals a real width, so this forces a new layout at the current width, then
// re-clamps and repaints. It runs on WM_SIZE and whenever a topic is shown.
void relayout(HWND hwnd, TopicView& v) {
    v.laid_out_width = -1;
    ensure_layout(hwnd, v, client_width(hwnd));
    update_scroll_bar(hwnd, v);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Callers pass targets that may be below 0 or past the end; update_scroll_bar brings them into
// range. The window repaints only if the clamped value actually moved.
void scroll_to(HWND hwnd, TopicView& v, int top) {
    const int old = v.top;
    v.top = top;
    update_scroll_bar(hwnd, v);
    if (v.top != old) InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls so that the hot spot's first piece is in view.
void reveal(HWND hwnd, TopicView& v, int hotspot) {
    if (hotspot < 0 || hotspot >= static_cast<int>(v.layout.hotspots.size())) return;
    const HotSpot& h = v.layout.hotspots[static_cast<std::size_t>(hotspot)];
    if (h.pieces.empty()) return;
    const Piece& p = v.layout.pieces[static_cast<std::size_t>(h.pieces.front())];
    const int height = client_height(hwnd);
    // Scrolls up so the piece sits at the top, or down just far enough that its bottom meets the
    // window's bottom; a piece already fully visible leaves top alone. Example: height 300, top 0,
    // piece y 350 and height 20 gives top 70.
    if (p.y < v.top) {
        scroll_to(hwnd, v, p.y);
    } else if (p.y + p.height > v.top + height) {
        scroll_to(hwnd, v, p.y + p.height - height);
    }
}

// Lays out again first in case the width changed. It then draws the bullets, then each piece in
// its own font, then the focus rectangles. Every y is shifted by -top into client coordinates.
void paint(HWND hwnd, HDC hdc, TopicView& v) {
    ensure_layout(hwnd, v, client_width(hwnd));
    TopicFonts& fonts = TopicFonts::get();
    // Text is drawn blended over what is there: start from a clean background.
    RECT all{};
    GetClientRect(hwnd, &all);
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(hdc, &all, background);
    DeleteObject(background);
    SetBkMode(hdc, TRANSPARENT);
    const int height = client_height(hwnd);
    HGDIOBJ old_font = SelectObject(hdc, fonts.font(TextStyle{}));
    for (const Bullet& b : v.layout.bullets) {
        const int y = b.y - v.top;
        // Skips bullets whose position lies far above or below the visible area.
        if (y < -40 || y > height) continue;
        SetTextColor(hdc, RGB(0, 0, 0));
        // Draws one character at the bullet's position in the default font selected above, always
        // in black.
        TextOut(hdc, b.x, y, "\x95", 1);
    }
    HPEN solid = CreatePen(PS_SOLID, 1, kHotSpotColor);
    HPEN dotted = CreatePen(PS_DOT, 1, kHotSpotColor);
    HGDIOBJ old_pen = SelectObject(hdc, solid);
    for (const Piece& p : v.layout.pieces) {
        const int y = p.y - v.top;
        // Culls pieces that lie entirely above or below the client area.
        if (y + p.height < 0 || y > height) continue;
        SelectObject(hdc, fonts.font(p.style));
        const bool hot = p.hotspot >= 0;
        SetTextColor(hdc, hot ? kHotSpotColor : RGB(0, 0, 0));
        TextOut(hdc, p.x, y, p.text.c_str(), static_cast<int>(p.text.size()));
        if (hot) {
            // Underline the words, not the blanks after them.
            std::string words = p.text.substr(0, p.text.find_last_not_of(' ') + 1);
            SIZE size{};
            // For a text "see also  " the extent covers only "see also". An all-blank text gives
            // npos + 1 == 0, so the string is empty and the line has zero length.
            GetTextExtentPoint(hdc, words.c_str(), static_cast<int>(words.size()), &size);
            const int line_y = y + p.height - 2;
            // The underline sits two pixels above the piece's bottom. Pop-ups get the dotted pen
            // and jumps the solid one.
            SelectObject(hdc, p.style.kind == help::SpanKind::Popup ? dotted : solid);
            MoveTo(hdc, p.x, line_y);
            LineTo(hdc, p.x + size.cx, line_y);
        }
    }
    // Drawn only while this window has the keyboard focus. A hot spot wrapped over two lines gets
    // one box per piece.
    if (v.focused >= 0 && v.focused < static_cast<int>(v.layout.hotspots.size()) &&
        GetFocus() == hwnd) {
        for (int index : v.layout.hotspots[static_cast<std::size_t>(v.focused)].pieces) {
            const Piece& p = v.layout.pieces[static_cast<std::size_t>(index)];
            RECT r{p.x - 1, p.y - v.top, p.x + p.width + 1, p.y - v.top + p.height};
            DrawFocusRect(hdc, &r);
        }
    }
    // The original pen and font go back into the DC before the pens are deleted, because a pen
    // still selected in a DC must not be deleted.
    SelectObject(hdc, old_pen);
    SelectObject(hdc, old_font);
    DeleteObject(solid);
    DeleteObject(dotted);
}

// Returns the hot spot of the first piece containing the client point, testing against positions
// shifted by top. Returns -1 over plain text or empty space.
int hotspot_at(const TopicView& v, int x, int y) {
    for (const Piece& p : v.layout.pieces) {
        if (p.hotspot < 0) continue;
        if (x >= p.x && x < p.x + p.width && y >= p.y - v.top && y < p.y - v.top + p.height)
            return p.hotspot;
    }
    return -1;
}

// One value shared by all topic windows. It is updated only when the followed hot spot has at
// least one piece.
RECT g_followed{};  // the screen rectangle of the hot spot followed last

// Does nothing for an out-of-range index, including the -1 that Enter passes when nothing is
// focused. It records the first piece's rectangle in screen coordinates so a pop-up can be placed,
// then asks the parent to follow; a window with no parent asks its owner.
void follow(HWND hwnd, TopicView& v, int hotspot) {
    if (hotspot < 0 || hotspot >= static_cast<int>(v.layout.hotspots.size())) return;
    const HotSpot h = v.layout.hotspots[static_cast<std::size_t>(hotspot)];
    if (!h.pieces.empty()) {
        const Piece& p = v.layout.pieces[static_cast<std::size_t>(h.pieces.front())];
        POINT corner{p.x, p.y - v.top};
        ClientToScreen(hwnd, &corner);
        g_followed = RECT{corner.x, corner.y, corner.x + p.width, corner.y + p.height};
    }
    HWND target = GetParent(hwnd);
    if (!target) target = GetWindow(hwnd, GW_OWNER);
    if (!target) return;
    // The receiver may show another topic in this very window: the copy above
    // keeps the target alive meanwhile.
    SendMessage(target, kFollowHotSpot, h.kind == help::SpanKind::Popup ? 2 : 1,
                reinterpret_cast<LPARAM>(h.target.c_str()));
}

// Tab with nothing focused starts at the first hot spot, and Shift+Tab at the last. Otherwise the
// index steps by 1, or by n-1 modulo n, which is one step back. Example: n 4, focused 0, backwards
// gives (0+3)%4 = 3.
void walk(HWND hwnd, TopicView& v, bool backwards) {
    const int n = static_cast<int>(v.layout.hotspots.size());
    if (n == 0) return;
    if (v.focused < 0) {
        v.focused = backwards ? n - 1 : 0;
    } else {
        v.focused = (v.focused + (backwards ? n - 1 : 1)) % n;
    }
    reveal(hwnd, v, v.focused);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Returns true for keys it handled, so the window procedure skips DefWindowProc. A page is the
// client height less one line, but at least one line, so one line of context stays on screen. End
// passes the full layout height and relies on scroll_to to clamp it to the last page.
bool key_down(HWND hwnd, TopicView& v, WPARAM key) {
    const int step = line_step(hwnd);
    const int page = std::max(client_height(hwnd) - step, step);
    switch (key) {
        case VK_TAB:
            walk(hwnd, v, GetKeyState(VK_SHIFT) < 0);
            return true;
        case VK_RETURN:
            follow(hwnd, v, v.focused);
            return true;
        case VK_UP:
            scroll_to(hwnd, v, v.top - step);
            return true;
        case VK_DOWN:
            scroll_to(hwnd, v, v.top + step);
            return true;
        case VK_PRIOR:
            scroll_to(hwnd, v, v.top - page);
            return true;
        case VK_NEXT:
            scroll_to(hwnd, v, v.top + page);
            return true;
        case VK_HOME:
            scroll_to(hwnd, v, 0);
            return true;
        case VK_END:
            scroll_to(hwnd, v, v.layout.height);
            return true;
        default:
            return false;
    }
}

// Uses the same line and page steps as the keyboard. The thumb position is the value the window
// procedure takes from lParam.
void scroll_bar(HWND hwnd, TopicView& v, WPARAM code, int thumb) {
    const int step = line_step(hwnd);
    const int page = std::max(client_height(hwnd) - step, step);
    switch (code) {
        case SB_LINEUP:
            scroll_to(hwnd, v, v.top - step);
            break;
        case SB_LINEDOWN:
            scroll_to(hwnd, v, v.top + step);
            break;
        case SB_PAGEUP:
            scroll_to(hwnd, v, v.top - page);
            break;
        case SB_PAGEDOWN:
            scroll_to(hwnd, v, v.top + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            scroll_to(hwnd, v, thumb);
            break;
        case SB_TOP:
            scroll_to(hwnd, v, 0);
            break;
        case SB_BOTTOM:
            scroll_to(hwnd, v, v.layout.height);
            break;
        default:
            break;
    }
}

// Pop-ups are the windows with the WS_POPUP style. They close on most keys or on a click off a hot
// spot, and post kPopupClosed when destroyed.
bool is_popup(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_POPUP) != 0;
}

// "jump CONTEXT L,T,R,B TEXT": the kind, the target, where its first piece
// is in the client area as shown, and its words.
std::string hotspot_item(const TopicView& v, const HotSpot& h) {
    // "-" stands for a hot spot with no piece. The coordinates are client-relative after
    // scrolling, so the same hot spot reports different numbers at different scroll positions.
    std::string where = "-";
    if (!h.pieces.empty()) {
        const Piece& p = v.layout.pieces[static_cast<std::size_t>(h.pieces.front())];
        where = std::to_string(p.x) + "," + std::to_string(p.y - v.top) + "," +
                std::to_string(p.x + p.width) + "," + std::to_string(p.y - v.top + p.height);
    }
    return std::string(h.kind == help::SpanKind::Popup ? "popup " : "jump ") + h.target + " " +
           where + " " + h.text;
}

}  // namespace

// The background brush uses the COLOR_WINDOW + 1 form for a system colour; paint also fills the
// background itself.
bool register_topic_class(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = HELPTOPICWNDPROC;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kTopicClass;
    return RegisterClass(&wc) != 0;
}

// Creates the entry if the window has none yet. Scroll, focus and press state are reset so an
// index from the previous topic never points into the new layout; then the topic is laid out
// again.
void show_topic(HWND hwnd, std::shared_ptr<const help::HelpFile> file, const help::Topic* topic,
                bool with_title) {
    TopicView& v = views()[hwnd];
    v.file = std::move(file);
    v.topic = topic;
    v.with_title = with_title;
    v.top = 0;
    v.focused = -1;
    v.pressed = -1;
    relayout(hwnd, v);
}

RECT followed_hotspot() {
    return g_followed;
}

const help::Topic* shown_topic(HWND hwnd) {
    TopicView* v = view_of(hwnd);
    return v ? v->topic : nullptr;
}

// Lays out at the width asked for rather than the window's, so a pop-up can be measured before it
// is sized. Returns 0 for a window with no view.
int topic_height(HWND hwnd, int width) {
    TopicView* v = view_of(hwnd);
    if (!v) return 0;
    ensure_layout(hwnd, *v, width);
    return v->layout.height;
}

// Turns each \n into \r\n for CF_TEXT and copies the text with its terminator into moveable global
// memory. Once handed to the clipboard the memory belongs to it, so it is freed here only when the
// clipboard cannot be opened.
void copy_topic(HWND hwnd) {
    TopicView* v = view_of(hwnd);
    if (!v || !v->topic) return;
    std::string text = plain_text(*v->topic);
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(crlf.size() + 1));
    if (!mem) return;
    if (char* p = GlobalLock(mem)) {
        std::memcpy(p, crlf.c_str(), crlf.size() + 1);
        GlobalUnlock(mem);
    }
    if (!OpenClipboard(hwnd)) {
        GlobalFree(mem);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, mem);
    CloseClipboard();
}

}  // namespace winhelp

using namespace winhelp;

// The view is looked up once on entry and is null until WM_CREATE has added the entry, so every
// handler checks it first.
LRESULT CALLBACK HELPTOPICWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TopicView* v = view_of(hwnd);
    switch (msg) {
        case WM_CREATE:
            // Creates an empty view, so later messages find one even before show_topic is called.
            views()[hwnd];
            return 0;
        case WM_DESTROY:
            // The entry is removed first, so any handler reached afterwards sees no view. The
            // owner is then told that a pop-up closed.
            views().erase(hwnd);
            if (is_popup(hwnd)) {
                HWND owner = GetWindow(hwnd, GW_OWNER);
                if (owner) PostMessage(owner, kPopupClosed, 0, 0);
            }
            return 0;
        case WM_SIZE:
            if (v) relayout(hwnd, *v);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            if (v) paint(hwnd, hdc, *v);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_VSCROLL:
            if (v) scroll_bar(hwnd, *v, wParam, LOWORD(lParam));
            return 0;
        case WM_MOUSEWHEEL:
            if (v) {
                // Scrolls three lines per notch, with at least one notch even for small deltas; a
                // positive delta scrolls up. Example: delta -240 gives 2 notches, so the view
                // moves down 6 lines.
                const int delta = static_cast<short>(wParam);
                const int notches = std::max(1, std::abs(delta) / 120);
                scroll_to(hwnd, *v, v->top + (delta > 0 ? -1 : 1) * 3 * notches * line_step(hwnd));
            }
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog manager for every key including Tab, so Tab walks the hot spots
            // instead of moving between controls.
            return DLGC_WANTALLKEYS | DLGC_WANTTAB;
        case WM_KEYDOWN:
            // Tab and Enter are let through so a pop-up's own hot spots can be walked and
            // followed. Shift is let through so the first keystroke of Shift+Tab does not close
            // it.
            if (is_popup(hwnd) && wParam != VK_TAB && wParam != VK_RETURN && wParam != VK_SHIFT) {
                DestroyWindow(hwnd);  // any other key closes a pop-up
                return 0;
            }
            if (v && key_down(hwnd, *v, wParam)) return 0;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Repaints so the focus rectangles appear or vanish along with the keyboard focus.
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
            if (v) {
                // A click gives focus to a normal topic window but not to a pop-up.
                if (GetFocus() != hwnd && !is_popup(hwnd)) SetFocus(hwnd);
                v->pressed = hotspot_at(*v, static_cast<short>(LOWORD(lParam)),
                                        static_cast<short>(HIWORD(lParam)));
            }
            return 0;
        case WM_LBUTTONUP:
            if (v) {
                const int at = hotspot_at(*v, static_cast<short>(LOWORD(lParam)),
                                          static_cast<short>(HIWORD(lParam)));
                const int pressed = v->pressed;
                v->pressed = -1;
                // A hot spot is followed only when the button is pressed and released on the same
                // one, so dragging off it cancels the click.
                if (at >= 0 && at == pressed) {
                    v->focused = at;
                    follow(hwnd, *v, at);
                } else if (is_popup(hwnd)) {
                    DestroyWindow(hwnd);  // a click anywhere else closes a pop-up
                }
            }
            return 0;
        case WM_SETCURSOR:
            break;
        case WM_ROBOTQUERY:
            if (!v) break;
            if (wParam == ROBOTQUERY_TEXT) {
                // Answers with the topic's plain text, or an empty string when no topic is shown.
                RobotAnswerText(lParam, v->topic ? plain_text(*v->topic).c_str() : "");
                return TRUE;
            }
            if (wParam == ROBOTQUERY_ITEMS) {
                // Lays out first so the reported positions match the current width. The focused
                // index, -1 for none, follows the items.
                ensure_layout(hwnd, *v, client_width(hwnd));
                for (const HotSpot& h : v->layout.hotspots)
                    RobotAnswerItem(lParam, hotspot_item(*v, h).c_str());
                RobotAnswerValue(lParam, v->focused);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
