/*
 * Measures and draws menu items in the system font. layout_popup stacks popup items into rows, and
 * layout_bar places bar items left to right, with the group from the first MF_HELP item pinned to
 * the right edge. draw_item paints one item into the rectangle a layout gave it. Each call selects
 * the system font through FontScope and restores the old font on return. Bitmap items are drawn by
 * the painter held in a single function-local static, and set_bitmap_item_painter replaces it.
 */
#include "platform/user/menus/menu_painter.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/chrome.h"
#include "win/gdi.h"

namespace user {

namespace {

constexpr int kBarPadding = 7;    // each side of a bar item's text
constexpr int kCheckColumn = 18;  // left of a popup item's text
constexpr int kRightMargin = 14;  // right of a popup item's text
constexpr int kTabGap = 20;       // between the two parts of a popup item
constexpr int kSeparatorHeight = 8;

struct Parts {
    std::string left;
    std::string right;
};

// Only the first tab counts: "Open\tCtrl+O" gives "Open" and "Ctrl+O".
Parts split(const std::string& text) {
    std::size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// Measures with DT_CALCRECT, which only computes the rectangle; empty text answers 0 without the
// call.
int text_width(HDC hdc, const std::string& text) {
    if (text.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

int item_height() {
    return GetSystemMetrics(SM_CYMENU);
}

using gdi::fill_solid;

// A check mark of two strokes, 7 pixels wide, centred vertically in `r`.
void check_mark(HDC hdc, const RECT& r, COLORREF c) {
    int x = r.left + 5;
    int y = (r.top + r.bottom) / 2;
    // The short stroke down to the right, then the long one up to the right.
    for (int i = 0; i < 3; ++i)
        fill_solid(hdc, {x + i, y - 1 + i, x + i + 1, y + 1 + i}, c);
    for (int i = 0; i < 5; ++i)
        fill_solid(hdc, {x + 3 + i, y + 1 - i, x + 4 + i, y + 3 - i}, c);
}

// A small triangle pointing right, near the right edge of `r`: the item opens
// a popup of its own.
void submenu_arrow(HDC hdc, const RECT& r, COLORREF c) {
    gdi::draw_arrow(hdc, POINT{r.right - 7, (r.top + r.bottom) / 2}, gdi::Arrow::right, c);
}

// Selects the system font for its lifetime and puts the previous object back on destruction.
class FontScope {
public:
    explicit FontScope(HDC hdc) : hdc_(hdc), old_(SelectObject(hdc, GetStockObject(SYSTEM_FONT))) {}
    ~FontScope() { SelectObject(hdc_, old_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC hdc_;
    HGDIOBJ old_;
};

}  // namespace

PopupLayout layout_popup(HDC hdc, const Menu& menu) {
    FontScope font(hdc);
    PopupLayout out;
    int left = 0;
    int right = 0;
    for (const MenuItem& it : menu.items) {
        if (it.is_separator()) continue;
        Parts p = split(it.text);
        left = std::max(left, text_width(hdc, p.left));
        right = std::max(right, text_width(hdc, p.right));
    }
    // The check column is always reserved. With a widest left part of 40 and right part of 30, the
    // width is 18+40+20+30+14 = 122; with no right parts it is 18+40+14 = 72.
    out.width = kCheckColumn + left + (right > 0 ? kTabGap + right : 0) + kRightMargin;
    int y = 0;
    for (const MenuItem& it : menu.items) {
        // Separators are 8 pixels high and other items SM_CYMENU; every row spans the full width.
        int h = it.is_separator() ? kSeparatorHeight : item_height();
        out.items.push_back({0, y, out.width, y + h});
        y += h;
    }
    out.height = y;
    return out;
}

namespace {

BitmapItemPainter& bitmap_painter() {
    static BitmapItemPainter painter;
    return painter;
}

// In the bar only the part before a tab is measured, with 7 pixels on each side; a separator is
// just the padding.
int bar_item_width(HDC hdc, const MenuItem& it) {
    if (it.is_separator()) return kBarPadding;
    if (it.flags & MF_BITMAP) return GetSystemMetrics(SM_CXSIZE);
    return text_width(hdc, split(it.text).left) + 2 * kBarPadding;
}

}  // namespace

void set_bitmap_item_painter(BitmapItemPainter painter) {
    bitmap_painter() = std::move(painter);
}

std::vector<RECT> layout_bar(HDC hdc, const Menu& menu, const RECT& bar) {
    FontScope font(hdc);
    std::vector<RECT> out;
    // help is the index of the first MF_HELP item, or the item count when there is none.
    std::size_t help = menu.items.size();
    for (std::size_t i = 0; i < menu.items.size() && help == menu.items.size(); ++i)
        if (menu.items[i].flags & MF_HELP) help = i;
    int x = bar.left;
    for (std::size_t i = 0; i < help; ++i) {
        int w = bar_item_width(hdc, menu.items[i]);
        // Once an item does not fit, x jumps to the right edge, so every later left item and the
        // whole right group get empty rectangles.
        if (x + w > bar.right) {
            out.push_back({0, 0, 0, 0});
            x = bar.right;
            continue;
        }
        out.push_back({x, bar.top, x + w, bar.bottom});
        x += w;
    }
    // The right-hand group, laid out from the right edge leftwards.
    std::vector<RECT> right(menu.items.size() - help, RECT{0, 0, 0, 0});
    int r = bar.right;
    // Walks from the last item backwards, so the last item sits against the right edge. It stops
    // at the first item that would overlap the left group, leaving that item and those before it
    // empty. With a bar of 0..200, the left group ending at 120 and help items 50 and 40 wide, the
    // last gets 160..200 and the first stays empty, since 110 < 120.
    for (std::size_t i = menu.items.size(); i-- > help;) {
        int w = bar_item_width(hdc, menu.items[i]);
        if (r - w < x) break;
        right[i - help] = {r - w, bar.top, r, bar.bottom};
        r -= w;
    }
    out.insert(out.end(), right.begin(), right.end());
    return out;
}

void draw_item(HDC hdc, const MenuItem& item, const RECT& r, bool highlighted, bool in_bar) {
    // Items given an empty rectangle by a layout are skipped.
    if (r.right <= r.left) return;
    if (item.is_separator()) {
        fill_solid(hdc, r, GetSysColor(COLOR_MENU));
        // In the bar a separator is only background; in a popup it is a one-pixel line across the
        // middle.
        if (!in_bar) {
            int y = (r.top + r.bottom) / 2;
            fill_solid(hdc, {r.left, y, r.right, y + 1}, GetSysColor(COLOR_MENUTEXT));
        }
        return;
    }
    if (item.flags & MF_BITMAP) {
        fill_solid(hdc, r, GetSysColor(COLOR_MENU));
        if (bitmap_painter()) bitmap_painter()(hdc, item.bitmap, r, highlighted);
        return;
    }
    FontScope font(hdc);
    bool greyed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    // A greyed item keeps the highlight background but always takes the grey ink.
    COLORREF back = GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU);
    COLORREF ink = greyed ? GetSysColor(COLOR_GRAYTEXT)
                          : GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    fill_solid(hdc, r, back);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, ink);
    Parts p = split(item.text);
    // Without DT_NOPREFIX, DrawText underlines the character after '&', which shows the mnemonic.
    if (in_bar) {
        RECT t = r;
        DrawText(hdc, p.left.c_str(), static_cast<int>(p.left.size()), &t,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    if (item.flags & MF_CHECKED) check_mark(hdc, r, ink);
    // Left and right parts share one rectangle inside the check column and right margin, one
    // aligned left and one right.
    RECT t{r.left + kCheckColumn, r.top, r.right - kRightMargin, r.bottom};
    DrawText(hdc, p.left.c_str(), static_cast<int>(p.left.size()), &t,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!p.right.empty())
        DrawText(hdc, p.right.c_str(), static_cast<int>(p.right.size()), &t,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (item.is_popup()) submenu_arrow(hdc, r, ink);
}

}  // namespace user
