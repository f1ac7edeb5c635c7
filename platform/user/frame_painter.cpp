#include "platform/user/frame_painter.h"

#include <map>

#include "platform/user/controls/scrollbar/window_scroll_bars.h"
#include "platform/user/desktop_icon.h"
#include "platform/user/frame.h"
#include "platform/user/menu_seam.h"
#include "platform/user/window_table.h"
#include "win/gdi.h"

namespace user {

namespace {

void fill(HDC hdc, RECT r, COLORREF c) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

void outline(HDC hdc, RECT r, COLORREF c) {
    fill(hdc, {r.left, r.top, r.right, r.top + 1}, c);
    fill(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, c);
    fill(hdc, {r.left, r.top, r.left + 1, r.bottom}, c);
    fill(hdc, {r.right - 1, r.top, r.right, r.bottom}, c);
}

// A small filled triangle pointing up (or down) centred in `r`.
void triangle(HDC hdc, RECT r, bool up, int dy) {
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2 + dy;
    for (int i = 0; i < 4; ++i) {
        int y = up ? cy - 2 + i : cy + 1 - i;
        fill(hdc, {cx - i, y, cx + i + 1, y + 1}, RGB(0, 0, 0));
    }
}

void size_box(HDC hdc, RECT r, int kind) {
    fill(hdc, r, GetSysColor(COLOR_BTNFACE));
    fill(hdc, {r.left, r.top, r.left + 1, r.bottom}, RGB(0, 0, 0));
    if (kind == 0) triangle(hdc, r, false, 0);
    if (kind == 1) triangle(hdc, r, true, 0);
    if (kind == 2) {
        triangle(hdc, r, true, -3);
        triangle(hdc, r, false, 3);
    }
}

void scroll_area(HDC hdc, RECT r, bool vertical) {
    if (r.right <= r.left) return;
    fill(hdc, r, GetSysColor(COLOR_SCROLLBAR));
    outline(hdc, r, RGB(0, 0, 0));
    int s = vertical ? r.right - r.left : r.bottom - r.top;
    RECT a = vertical ? RECT{r.left, r.top, r.right, r.top + s}
                      : RECT{r.left, r.top, r.left + s, r.bottom};
    RECT b = vertical ? RECT{r.left, r.bottom - s, r.right, r.bottom}
                      : RECT{r.right - s, r.top, r.right, r.bottom};
    for (RECT box : {a, b}) {
        fill(hdc, box, GetSysColor(COLOR_BTNFACE));
        outline(hdc, box, RGB(0, 0, 0));
    }
    triangle(hdc, a, vertical, 0);
    triangle(hdc, b, !vertical ? true : false, 0);
}

}  // namespace

HBRUSH sys_color_brush(int index) {
    static std::map<int, std::pair<COLORREF, HBRUSH>> brushes;
    COLORREF c = GetSysColor(index);
    auto it = brushes.find(index);
    if (it != brushes.end() && it->second.first == c) return it->second.second;
    if (it != brushes.end()) DeleteObject(it->second.second);
    HBRUSH b = CreateSolidBrush(c);
    brushes[index] = {c, b};
    return b;
}

bool erase_background(Window& w, HDC hdc) {
    if (!w.cls) return false;
    HBRUSH brush = w.cls->info().hbrBackground;
    if (brush == 0) return false;
    RECT r{0, 0, w.client_width(), w.client_height()};
    if (brush <= COLOR_ENDCOLORS + 1)
        fill(hdc, r, GetSysColor(brush - 1));
    else
        FillRect(hdc, &r, brush);
    return true;
}

void paint_frame(Window& w) {
    HDC hdc = GetWindowDC(w.handle);
    if (!hdc) return;
    RECT all{0, 0, w.width(), w.height()};
    if (w.minimized && shows_icon_title(w)) {
        paint_icon_with_title(w, hdc);
        ReleaseDC(w.handle, hdc);
        return;
    }
    // The scroll bars reach a pixel into the client area; that pixel is the
    // client's, whichever is drawn last.
    const int ox = w.client.left - w.rect.left;
    const int oy = w.client.top - w.rect.top;
    const RECT client{ox, oy, ox + w.client_width(), oy + w.client_height()};
    for (const RECT& bar : {vscroll_rect(w), hscroll_rect(w)}) {
        RECT inside{};
        if (IntersectRect(&inside, &bar, &client))
            ExcludeClipRect(hdc, inside.left, inside.top, inside.right, inside.bottom);
    }
    if (w.minimized) {
        fill(hdc, all, GetSysColor(w.child() ? COLOR_APPWORKSPACE : COLOR_BACKGROUND));
        HICON icon = w.cls ? w.cls->info().hIcon : 0;
        if (icon == 0) icon = LoadIcon(0, IDI_APPLICATION);
        DrawIcon(hdc, (w.width() - 32) / 2, (w.height() - 32) / 2, icon);
        ReleaseDC(w.handle, hdc);
        return;
    }
    bool active = w.caption_active;
    int f = frame_thickness(w.style, w.ex_style);
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    if (f > 0) {
        COLORREF band = (w.style & WS_THICKFRAME)
                            ? GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                            : GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        if (f > 1) {
            fill(hdc, {0, 0, all.right, f}, band);
            fill(hdc, {0, all.bottom - f, all.right, all.bottom}, band);
            fill(hdc, {0, 0, f, all.bottom}, band);
            fill(hdc, {all.right - f, 0, all.right, all.bottom}, band);
            outline(hdc, {f - 1, f - 1, all.right - f + 1, all.bottom - f + 1}, black);
        }
        outline(hdc, all, black);
    }
    RECT cap = caption_rect(w);
    if (cap.right > cap.left) {
        fill(hdc, cap, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        fill(hdc, {cap.left, cap.bottom, cap.right, cap.bottom + 1}, black);
        RECT text = cap;
        RECT sys = sysmenu_box(w);
        if (sys.right > sys.left) {
            text.left = sys.right;
            fill(hdc, sys, GetSysColor(COLOR_BTNFACE));
            fill(hdc, {sys.right - 1, sys.top, sys.right, sys.bottom}, black);
            int mid = (sys.top + sys.bottom) / 2;
            fill(hdc, {sys.left + 3, mid - 1, sys.right - 4, mid + 2}, RGB(255, 255, 255));
            outline(hdc, {sys.left + 3, mid - 2, sys.right - 4, mid + 2}, black);
        }
        RECT mn = minimize_box(w);
        RECT mx = maximize_box(w);
        if (mx.right > mx.left) {
            size_box(hdc, mx, w.maximized ? 2 : 1);
            text.right = mx.left;
        }
        if (mn.right > mn.left) {
            size_box(hdc, mn, 0);
            text.right = mn.left;
        }
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &text,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(hdc, old);
    }
    RECT bar = menu_bar_rect(w);
    if (bar.right > bar.left) {
        fill(hdc, bar, GetSysColor(COLOR_MENU));
        fill(hdc, {bar.left, bar.bottom, bar.right, bar.bottom + 1}, black);
        if (menu_seam().draw_menu_bar) menu_seam().draw_menu_bar(w.handle, w.menu, hdc, bar);
    }
    scroll_area(hdc, vscroll_rect(w), true);
    scroll_area(hdc, hscroll_rect(w), false);
    paint_window_scroll_bars(w.handle, hdc, vscroll_rect(w), hscroll_rect(w));
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        RECT v = vscroll_rect(w);
        RECT h = hscroll_rect(w);
        fill(hdc, {v.left + 1, h.top + 1, v.right - 1, h.bottom - 1}, GetSysColor(COLOR_BTNFACE));
    }
    ReleaseDC(w.handle, hdc);
}

}  // namespace user
