/*
 * Lays out and paints a minimized top-level window as an icon with its title under it, used only
 * when the program draws its own frames. title_extent measures the title, wrapped in the system
 * font, on a memory DC. icon_with_title and paint_icon_with_title both use that same measure, so
 * the window's extra height always fits the title band that gets painted.
 */
#include "platform/user/desktop_icon.h"

#include <algorithm>

#include "platform/backend/screen.h"
#include "platform/gdi/chrome.h"
#include "platform/user/window_class.h"
#include "win/gdi.h"

namespace user {

namespace {

constexpr int kGap = 2;      // between the icon and its title
constexpr int kPadding = 2;  // around the title's text

// The widest a title may be before it wraps: the room between two icons.
int max_title_width() {
    return GetSystemMetrics(SM_CXICON) + 40;
}

// The size of the title's text, wrapped at max_title_width.
SIZE title_extent(const Window& w) {
    SIZE s{0, 0};
    HDC dc = CreateCompatibleDC(0);
    // Without a DC the title measures 0 by 0, so the window keeps the icon's width and grows only
    // by the gap and padding.
    if (!dc) return s;
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT r{0, 0, max_title_width(), 0};
    DrawText(dc, w.text.c_str(), static_cast<int>(w.text.size()), &r,
             DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    // DT_CALCRECT can widen the rectangle past the wrap width for a single long word, so the width
    // is clamped to the limit.
    s.cx = std::min<int>(r.right - r.left, max_title_width());
    s.cy = r.bottom - r.top;
    // An empty title measures zero high; one line's height keeps a visible band under the icon.
    if (s.cy == 0) {
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        s.cy = tm.tmHeight;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return s;
}

}  // namespace

bool shows_icon_title(const Window& w) {
    return !w.child() && backend::screen().own_frames();
}

RECT icon_with_title(const Window& w, const RECT& icon) {
    SIZE t = title_extent(w);
    // For example, an icon at 100..132 with a title 60 wide gives a width of max(32, 64) = 64, and
    // left = (232 - 64) / 2 = 84, which keeps it centred on the icon.
    int width = std::max<int>(icon.right - icon.left, t.cx + 2 * kPadding);
    int left = (icon.left + icon.right - width) / 2;
    // The top stays at the icon's top, where painting draws the icon at y = 0.
    return {left, icon.top, left + width, icon.bottom + kGap + t.cy + 2 * kPadding};
}

void paint_icon_with_title(Window& w, HDC hdc) {
    RECT all{0, 0, w.width(), w.height()};
    gdi::fill_solid(hdc, all, GetSysColor(COLOR_BACKGROUND));
    int cx = GetSystemMetrics(SM_CXICON);
    int cy = GetSystemMetrics(SM_CYICON);
    // A window without a class, or whose class has no icon, shows the stock application icon.
    HICON icon = w.cls ? w.cls->info().hIcon : 0;
    if (icon == 0) icon = LoadIcon(0, IDI_APPLICATION);
    DrawIcon(hdc, (w.width() - cx) / 2, 0, icon);
    SIZE t = title_extent(w);
    int width = t.cx + 2 * kPadding;
    int left = (w.width() - width) / 2;
    // The band starts a gap below the icon's height, which matches the extra height added by
    // icon_with_title.
    RECT band{left, cy + kGap, left + width, cy + kGap + t.cy + 2 * kPadding};
    bool active = w.caption_active;
    gdi::fill_solid(hdc, band, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_BACKGROUND));
    // Transparent text keeps the band's fill, active or not, behind the title.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    RECT text{band.left + kPadding, band.top + kPadding, band.right - kPadding,
              band.bottom - kPadding};
    DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &text,
             DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hdc, old);
}

}  // namespace user
