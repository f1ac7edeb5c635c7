// The "listbox" class: a single-selection list of texts, sorted with
// LBS_SORT, telling its parent of selection changes and double clicks with
// LBS_NOTIFY, scrolled with its own vertical scroll bar (WS_VSCROLL, hidden
// while every item fits). Keyboard: arrows, Page Up/Down, Home/End and the
// first letter of an item; mouse: click, drag, double click and the wheel.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/listbox/list_items.h"
#include "platform/user/controls/scrollbar/scroll_codes.h"
#include "platform/user/controls/wheel_turns.h"
#include "platform/user/dialogs/directory_entries.h"
#include "platform/user/instance_table.h"
#include "platform/user/robot_query.h"
#include "platform/user/system_classes.h"
#include "win/gdi.h"

namespace user {

namespace {

constexpr int kTextIndent = 2;

struct ListBox : WindowInstance {
    ListItems items;
    HFONT font = 0;  // WM_SETFONT's
    int item_height = 13;
    bool focused = false;
    bool has_vscroll = false;
    bool tracking = false;
    int asked_height = 0;  // the client height asked for; whole items are fitted into it
    bool fitting = false;
    WheelTurns wheel;
};

// The window's style.
DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// How many whole items the client area shows (at least 1).
int visible_count(HWND hwnd, const ListBox& lb) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(1, (rc.bottom - rc.top) / std::max(1, lb.item_height));
}

// Takes the item height from the font's character height.
void measure(HWND hwnd, ListBox& lb) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, control_font(lb.font));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    lb.item_height = std::max<int>(1, tm.tmHeight);
}

// Without LBS_NOINTEGRALHEIGHT the list shows whole items only: its height
// shrinks to a multiple of the item height.
void fit_height(HWND hwnd, ListBox& lb) {
    if (style_of(hwnd) & LBS_NOINTEGRALHEIGHT) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    int h = rc.bottom - rc.top;
    if (lb.asked_height <= 0) lb.asked_height = h;
    int want = std::max(1, lb.asked_height / lb.item_height) * lb.item_height;
    if (want == h) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    lb.fitting = true;
    SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, wr.bottom - wr.top - (h - want),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    lb.fitting = false;
}

// Keeps the first visible item within range and the scroll bar (if the list
// has one) in step: its range is the items that do not fit.
void update_scroll(HWND hwnd, ListBox& lb) {
    int page = visible_count(hwnd, lb);
    int max_top = std::max(0, lb.items.count() - page);
    lb.items.top = std::clamp(lb.items.top, 0, max_top);
    if (!lb.has_vscroll) return;
    SetScrollRange(hwnd, SB_VERT, 0, max_top, FALSE);
    SetScrollPos(hwnd, SB_VERT, lb.items.top, TRUE);
}

// Asks for the list to be painted again.
void refresh(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Makes `top` the first visible item (kept within range).
void set_top(HWND hwnd, ListBox& lb, int top) {
    int old = lb.items.top;
    lb.items.top = top;
    update_scroll(hwnd, lb);
    if (lb.items.top != old) refresh(hwnd);
}

// Scrolls as little as needed to show item `i`.
void show_item(HWND hwnd, ListBox& lb, int i) {
    if (!lb.items.valid(i)) return;
    int page = visible_count(hwnd, lb);
    if (i < lb.items.top)
        set_top(hwnd, lb, i);
    else if (i >= lb.items.top + page)
        set_top(hwnd, lb, i - page + 1);
}

// Tells the parent `code` when the list has LBS_NOTIFY.
void notify(HWND hwnd, WORD code) {
    if (style_of(hwnd) & LBS_NOTIFY) notify_parent(hwnd, code);
}

// Selects `i` (or nothing with -1), shows it, and with `tell` notifies the
// parent when the selection changed.
void select(HWND hwnd, ListBox& lb, int i, bool tell) {
    if (!lb.items.valid(i)) i = -1;
    bool changed = lb.items.selected != i;
    lb.items.selected = i;
    if (i >= 0) show_item(hwnd, lb, i);
    if (changed) {
        refresh(hwnd);
    }
    if (changed && tell) notify(hwnd, LBN_SELCHANGE);
}

// The item under the mouse point of `lp` (held within the client area), or -1.
int item_at(HWND hwnd, ListBox& lb, LPARAM lp) {
    int y = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lp)));
    RECT rc;
    GetClientRect(hwnd, &rc);
    y = std::clamp(y, 0, std::max(0, static_cast<int>(rc.bottom) - 1));
    int i = lb.items.top + y / lb.item_height;
    return lb.items.valid(i) ? i : -1;
}

// Paints the visible items, the selection and the focus rectangle.
void paint(HWND hwnd, ListBox& lb, HDC hdc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HGDIOBJ old = SelectObject(hdc, control_font(lb.font));
    HBRUSH bg = control_colors(hwnd, hdc, CTLCOLOR_LISTBOX);
    FillRect(hdc, &rc, bg);
    COLORREF text_color = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    SetBkMode(hdc, TRANSPARENT);
    int caret = lb.items.selected >= 0 ? lb.items.selected : 0;
    for (int i = lb.items.top, y = 0; i < lb.items.count() && y < rc.bottom;
         ++i, y += lb.item_height) {
        RECT row{rc.left, y, rc.right, y + lb.item_height};
        bool sel = i == lb.items.selected;
        if (sel) fill_solid(hdc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
        const std::string& t = lb.items.at(i).text;
        TextOut(hdc, row.left + kTextIndent, row.top, t.c_str(), static_cast<int>(t.size()));
        if (lb.focused && i == caret) DrawFocusRect(hdc, &row);
    }
    if (lb.focused && lb.items.count() == 0) {
        RECT row{rc.left, 0, rc.right, lb.item_height};
        DrawFocusRect(hdc, &row);
    }
    SelectObject(hdc, old);
}

// LB_GETTEXT: copies item `wp` into the buffer of `lp`; answers its length or LB_ERR.
LRESULT get_text(ListBox& lb, WPARAM wp, LPARAM lp) {
    int i = static_cast<std::int16_t>(wp);
    if (!lb.items.valid(i)) return LB_ERR;
    const std::string& t = lb.items.at(i).text;
    if (auto* buf = reinterpret_cast<char*>(lp)) std::memcpy(buf, t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

// Moves the selection for an arrow, page, Home or End key, notifying a change.
void key_down(HWND hwnd, ListBox& lb, WPARAM vk) {
    int n = lb.items.count();
    if (n == 0) return;
    int cur = lb.items.selected;
    int page = std::max(1, visible_count(hwnd, lb) - 1);
    int next = cur;
    switch (vk) {
        case VK_UP:
        case VK_LEFT:
            next = cur < 0 ? 0 : cur - 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            next = cur < 0 ? 0 : cur + 1;
            break;
        case VK_PRIOR:
            next = cur < 0 ? 0 : cur - page;
            break;
        case VK_NEXT:
            next = cur < 0 ? 0 : cur + page;
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = n - 1;
            break;
        default:
            return;
    }
    select(hwnd, lb, std::clamp(next, 0, n - 1), true);
}

// Sends WM_VKEYTOITEM or WM_CHARTOITEM (`msg`) for `key` to the parent, with
// the list and its current item; answers the parent's answer (-1 without one).
LRESULT ask_parent(HWND hwnd, ListBox& lb, UINT msg, WPARAM key) {
    HWND parent = GetParent(hwnd);
    if (!parent) return -1;
    int caret = lb.items.selected >= 0 ? lb.items.selected : 0;
    return static_cast<std::int16_t>(
        SendMessage(parent, msg, key, MAKELPARAM(hwnd, static_cast<WORD>(caret))));
}

// Scrolls for a WM_VSCROLL code from the list's own scroll bar.
void scroll(HWND hwnd, ListBox& lb, WPARAM code, LPARAM lp) {
    const ScrollSteps steps{1, std::max(1, visible_count(hwnd, lb) - 1), 0, lb.items.count()};
    const int thumb = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lp)));
    if (std::optional<int> top =
            scroll_position(static_cast<WORD>(code), lb.items.top, thumb, steps))
        set_top(hwnd, lb, std::max(0, *top));
}

// The LB_* messages; none of them notifies the parent.
LRESULT list_message(HWND hwnd, ListBox& lb, UINT msg, WPARAM wp, LPARAM lp) {
    auto text_of = [lp]() { return std::string(lp ? reinterpret_cast<const char*>(lp) : ""); };
    auto changed = [&]() {
        update_scroll(hwnd, lb);
        if (!(style_of(hwnd) & LBS_NOREDRAW)) refresh(hwnd);
    };
    switch (msg) {
        case LB_ADDSTRING: {
            int i = lb.items.add(text_of(), (style_of(hwnd) & LBS_SORT) != 0);
            changed();
            return i;
        }
        case LB_INSERTSTRING: {
            int i = lb.items.insert(static_cast<std::int16_t>(wp), text_of());
            if (i < 0) return LB_ERR;
            changed();
            return i;
        }
        case LB_DELETESTRING:
            if (!lb.items.remove(static_cast<std::int16_t>(wp))) return LB_ERR;
            changed();
            return lb.items.count();
        case LB_RESETCONTENT:
            lb.items.clear();
            changed();
            return 0;
        case LB_GETCOUNT:
            return lb.items.count();
        case LB_GETCURSEL:
            return lb.items.selected;
        case LB_SETCURSEL: {
            int i = static_cast<std::int16_t>(wp);
            select(hwnd, lb, i, false);
            return lb.items.valid(i) ? i : LB_ERR;
        }
        case LB_GETSEL: {
            int i = static_cast<std::int16_t>(wp);
            if (!lb.items.valid(i)) return LB_ERR;
            return i == lb.items.selected ? 1 : 0;
        }
        case LB_GETTEXT:
            return get_text(lb, wp, lp);
        case LB_GETTEXTLEN: {
            int i = static_cast<std::int16_t>(wp);
            return lb.items.valid(i) ? static_cast<LRESULT>(lb.items.at(i).text.size()) : LB_ERR;
        }
        case LB_FINDSTRING: {
            int i = lb.items.find_prefix(static_cast<std::int16_t>(wp), text_of());
            return i < 0 ? LB_ERR : i;
        }
        case LB_SELECTSTRING: {
            int i = lb.items.find_prefix(static_cast<std::int16_t>(wp), text_of());
            if (i < 0) return LB_ERR;
            select(hwnd, lb, i, false);
            return i;
        }
        case LB_DIR: {
            int last = add_directory_entries(hwnd, wp, reinterpret_cast<const char*>(lp));
            return last;
        }
        case LB_GETTOPINDEX:
            return lb.items.top;
        case LB_SETTOPINDEX: {
            int i = static_cast<std::int16_t>(wp);
            if (!lb.items.valid(i)) return LB_ERR;
            set_top(hwnd, lb, i);
            return LB_OKAY;
        }
        case LB_GETITEMDATA: {
            int i = static_cast<std::int16_t>(wp);
            return lb.items.valid(i) ? static_cast<LRESULT>(lb.items.at(i).data) : LB_ERR;
        }
        case LB_SETITEMDATA: {
            int i = static_cast<std::int16_t>(wp);
            if (!lb.items.valid(i)) return LB_ERR;
            lb.items.at(i).data = static_cast<DWORD>(lp);
            return LB_OKAY;
        }
        case LB_GETITEMRECT: {
            int i = static_cast<std::int16_t>(wp);
            auto* r = reinterpret_cast<RECT*>(lp);
            if (!lb.items.valid(i) || !r) return LB_ERR;
            RECT rc;
            GetClientRect(hwnd, &rc);
            int y = (i - lb.items.top) * lb.item_height;
            *r = RECT{rc.left, y, rc.right, y + lb.item_height};
            return LB_OKAY;
        }
        default:
            return LB_ERR;
    }
}

// The class procedure.
LRESULT CALLBACK list_box_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && !make_instance<ListBox>(hwnd)) return FALSE;
    ListBox* lb = instance_of<ListBox>(hwnd);
    if (!lb) return DefWindowProc(hwnd, msg, wp, lp);
    if (msg >= LB_ADDSTRING && msg <= LB_MSGMAX) return list_message(hwnd, *lb, msg, wp, lp);
    switch (msg) {
        case WM_CREATE:
            lb->has_vscroll = (style_of(hwnd) & WS_VSCROLL) != 0;
            measure(hwnd, *lb);
            fit_height(hwnd, *lb);
            update_scroll(hwnd, *lb);
            return 0;
        case WM_SETFONT:
            lb->font = wp;
            measure(hwnd, *lb);
            fit_height(hwnd, *lb);
            update_scroll(hwnd, *lb);
            if (LOWORD(static_cast<DWORD>(lp))) refresh(hwnd);
            return 0;
        case WM_GETFONT:
            return lb->font;
        case WM_SIZE:
            // A size given from outside is the new height asked for.
            if (!lb->fitting && !(style_of(hwnd) & LBS_NOINTEGRALHEIGHT)) {
                int h = HIWORD(static_cast<DWORD>(lp));
                int fitted = std::max(1, lb->asked_height / lb->item_height) * lb->item_height;
                if (h != fitted) lb->asked_height = h;
                fit_height(hwnd, *lb);
                if (lb->gone()) return 0;
            }
            update_scroll(hwnd, *lb);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            paint(hwnd, *lb, hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_ENABLE:
            refresh(hwnd);
            return 0;
        case WM_SETFOCUS:
            lb->focused = true;
            refresh(hwnd);
            notify(hwnd, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            lb->focused = false;
            refresh(hwnd);
            notify(hwnd, LBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (GetFocus() != hwnd) SetFocus(hwnd);
            if (lb->gone()) return 0;
            int i = item_at(hwnd, *lb, lp);
            if (i < 0) return 0;
            select(hwnd, *lb, i, true);
            if (lb->gone()) return 0;
            if (msg == WM_LBUTTONDBLCLK) {
                notify(hwnd, LBN_DBLCLK);
            } else {
                lb->tracking = true;
                SetCapture(hwnd);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            // A drag ends when the button came up unheard or the mouse went elsewhere.
            if (lb->tracking && (GetCapture() != hwnd || !(wp & MK_LBUTTON))) {
                lb->tracking = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            if (lb->tracking) {
                int i = item_at(hwnd, *lb, lp);
                if (i >= 0) select(hwnd, *lb, i, true);
            }
            return 0;
        case WM_LBUTTONUP:
            if (lb->tracking) {
                lb->tracking = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            return 0;
        case WM_KEYDOWN: {
            // LBS_WANTKEYBOARDINPUT: the parent may act first (-2: done; an
            // index: select it; -1: the list's own handling).
            if (style_of(hwnd) & LBS_WANTKEYBOARDINPUT) {
                LRESULT r = ask_parent(hwnd, *lb, WM_VKEYTOITEM, wp);
                if (lb->gone() || r == -2) return 0;
                if (r >= 0) {
                    select(hwnd, *lb, static_cast<int>(r), true);
                    return 0;
                }
            }
            key_down(hwnd, *lb, wp);
            return 0;
        }
        case WM_CHAR: {
            if (wp < ' ') return 0;
            if (style_of(hwnd) & LBS_WANTKEYBOARDINPUT) {
                LRESULT r = ask_parent(hwnd, *lb, WM_CHARTOITEM, wp);
                if (lb->gone() || r == -2) return 0;
                if (r >= 0) {
                    select(hwnd, *lb, static_cast<int>(r), true);
                    return 0;
                }
            }
            char c[2] = {static_cast<char>(wp), '\0'};
            int i = lb->items.find_prefix(lb->items.selected, c);
            if (i >= 0) select(hwnd, *lb, i, true);
            return 0;
        }
        case WM_VSCROLL:
            scroll(hwnd, *lb, wp, lp);
            return 0;
        case WM_MOUSEWHEEL:
            if (int lines = lb->wheel.lines(static_cast<std::int16_t>(wp)))
                set_top(hwnd, *lb, std::max(0, lb->items.top + lines));
            return 0;
        case WM_SETREDRAW: {
            LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
            if (wp) refresh(hwnd);
            return r;
        }
        case kRobotQuery: {
            auto* a = reinterpret_cast<RobotAnswer*>(lp);
            if (wp != RobotQuery::Items || !a) return DefWindowProc(hwnd, msg, wp, lp);
            a->items.clear();
            for (int i = 0; i < lb->items.count(); ++i)
                a->items.push_back(lb->items.at(i).text);
            a->value = lb->items.selected;
            return TRUE;
        }
        default:
            return DefWindowProc(hwnd, msg, wp, lp);
    }
}

}  // namespace

void register_listbox_class() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = list_box_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "listbox";
    register_system_class(wc);
}

}  // namespace user
