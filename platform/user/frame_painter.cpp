/*
 * Paints the default non-client area through the window DC: the frame bands and outlines, the
 * caption with its system, minimize and maximize boxes and its title, the menu bar, and the scroll
 * bar areas, placing each at the rectangles from frame.h. The menu bar's items come from the menu
 * seam when it provides a drawer, and paint_window_scroll_bars paints over the empty scroll areas
 * afterwards. The file also answers class-background erasing and caches one brush per system
 * colour.
 */
#include "platform/user/frame_painter.h"

#include <map>

#include "platform/gdi/chrome.h"

#include "platform/user/controls/scrollbar/window_scroll_bars.h"
#include "platform/user/desktop_icon.h"
#include "platform/user/frame.h"
#include "platform/user/menu_seam.h"
#include "platform/user/window_table.h"
#include "win/gdi.h"

namespace user {

namespace {

using gdi::Arrow;
using gdi::fill_solid;

// The caption's boxes and the scroll areas in the system's colours.
gdi::ChromeColors chrome_colors() {
    gdi::ChromeColors c;
    c.face = GetSysColor(COLOR_BTNFACE);
    c.frame = GetSysColor(COLOR_WINDOWFRAME);
    c.highlight = RGB(255, 255, 255);
    return c;
}

void size_box(HDC hdc, RECT r, gdi::SizeButton kind) {
    gdi::ChromeColors c = chrome_colors();
    // Size boxes are outlined in black whatever COLOR_WINDOWFRAME is.
    c.frame = RGB(0, 0, 0);
    gdi::draw_size_button(hdc, r, kind, c, RGB(0, 0, 0));
}

void scroll_area(HDC hdc, RECT r, bool vertical) {
    // An empty rectangle (no such bar, or a minimized window) draws nothing; otherwise each end
    // gets a square box whose side equals the bar's thickness.
    if (r.right <= r.left) return;
    fill_solid(hdc, r, GetSysColor(COLOR_SCROLLBAR));
    gdi::draw_outline(hdc, r, RGB(0, 0, 0));
    int s = vertical ? r.right - r.left : r.bottom - r.top;
    RECT a = vertical ? RECT{r.left, r.top, r.right, r.top + s}
                      : RECT{r.left, r.top, r.left + s, r.bottom};
    RECT b = vertical ? RECT{r.left, r.bottom - s, r.right, r.bottom}
                      : RECT{r.right - s, r.top, r.right, r.bottom};
    // The bars' own painting draws over these boxes.
    for (RECT box : {a, b}) {
        fill_solid(hdc, box, GetSysColor(COLOR_BTNFACE));
        gdi::draw_outline(hdc, box, RGB(0, 0, 0));
    }
    gdi::draw_arrow_in(hdc, a, vertical ? Arrow::up : Arrow::down, RGB(0, 0, 0));
    gdi::draw_arrow_in(hdc, b, vertical ? Arrow::down : Arrow::up, RGB(0, 0, 0));
}

}  // namespace

HBRUSH sys_color_brush(int index) {
    // One brush per colour index, reused while GetSysColor answers the same colour; on a change
    // the old brush is deleted and replaced, so callers must not delete it or keep it past a
    // colour change.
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
    // False means nothing was erased: there is no class, or its background brush is null.
    if (!w.cls) return false;
    HBRUSH brush = w.cls->info().hbrBackground;
    if (brush == 0) return false;
    RECT r{0, 0, w.client_width(), w.client_height()};
    // Small values follow the Win32 convention of a system colour index plus one, so COLOR_WINDOW
    // + 1 fills with GetSysColor(COLOR_WINDOW); larger values are used as brushes.
    if (brush <= COLOR_ENDCOLORS + 1)
        fill_solid(hdc, r, GetSysColor(brush - 1));
    else
        FillRect(hdc, &r, brush);
    return true;
}

void paint_frame(Window& w) {
    HDC hdc = GetWindowDC(w.handle);
    if (!hdc) return;
    RECT all{0, 0, w.width(), w.height()};
    // A minimized window that shows an icon title is painted wholly by the desktop icon code.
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
    // Each overlap is excluded from clipping, so the frame painting below leaves the client's
    // pixel alone.
    for (const RECT& bar : {vscroll_rect(w), hscroll_rect(w)}) {
        RECT inside{};
        if (IntersectRect(&inside, &bar, &client))
            ExcludeClipRect(hdc, inside.left, inside.top, inside.right, inside.bottom);
    }
    if (w.minimized) {
        // A minimized child sits on the application workspace colour and a top-level window on the
        // desktop colour; the class icon, or the default application icon, is centred as a 32 by
        // 32 image.
        fill_solid(hdc, all, GetSysColor(w.child() ? COLOR_APPWORKSPACE : COLOR_BACKGROUND));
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
        // A sizing frame uses the border colours and a dialog frame the caption colours, chosen by
        // caption_active. Only frames thicker than one pixel get the four bands and the inner
        // outline at f - 1; every frame gets the outer outline.
        COLORREF band = (w.style & WS_THICKFRAME)
                            ? GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                            : GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        if (f > 1) {
            fill_solid(hdc, {0, 0, all.right, f}, band);
            fill_solid(hdc, {0, all.bottom - f, all.right, all.bottom}, band);
            fill_solid(hdc, {0, 0, f, all.bottom}, band);
            fill_solid(hdc, {all.right - f, 0, all.right, all.bottom}, band);
            gdi::draw_outline(hdc, {f - 1, f - 1, all.right - f + 1, all.bottom - f + 1}, black);
        }
        gdi::draw_outline(hdc, all, black);
    }
    RECT cap = caption_rect(w);
    if (cap.right > cap.left) {
        fill_solid(hdc, cap, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        // The 1-pixel line under the caption, which caption_rect leaves out.
        fill_solid(hdc, {cap.left, cap.bottom, cap.right, cap.bottom + 1}, black);
        RECT text = cap;
        RECT sys = sysmenu_box(w);
        if (sys.right > sys.left) {
            // The title is centred in the space the boxes leave; minimize is checked last, so with
            // both boxes the title ends at minimize's left edge.
            text.left = sys.right;
            gdi::draw_system_box(hdc, sys, 3, chrome_colors());
        }
        RECT mn = minimize_box(w);
        RECT mx = maximize_box(w);
        if (mx.right > mx.left) {
            size_box(hdc, mx, w.maximized ? gdi::SizeButton::restore : gdi::SizeButton::maximize);
            text.right = mx.left;
        }
        if (mn.right > mn.left) {
            size_box(hdc, mn, gdi::SizeButton::minimize);
            text.right = mn.left;
        }
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        // With DT_NOPREFIX, an '&' in the title is drawn as itself.
        DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &text,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(hdc, old);
    }
    RECT bar = menu_bar_rect(w);
    if (bar.right > bar.left) {
        fill_solid(hdc, bar, GetSysColor(COLOR_MENU));
        fill_solid(hdc, {bar.left, bar.bottom, bar.right, bar.bottom + 1}, black);
        // Menu items are drawn only when the menu seam provides a drawer; otherwise the bar stays
        // empty.
        if (menu_seam().draw_menu_bar) menu_seam().draw_menu_bar(w.handle, w.menu, hdc, bar);
    }
    scroll_area(hdc, vscroll_rect(w), true);
    scroll_area(hdc, hscroll_rect(w), false);
    // The empty areas are drawn first, then the bars' own painting goes over them.
    paint_window_scroll_bars(w.handle, hdc, vscroll_rect(w), hscroll_rect(w));
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        RECT v = vscroll_rect(w);
        RECT h = hscroll_rect(w);
        // The corner square where both bars meet is filled one pixel inside their outlines.
        fill_solid(hdc, {v.left + 1, h.top + 1, v.right - 1, h.bottom - 1},
                   GetSysColor(COLOR_BTNFACE));
    }
    ReleaseDC(w.handle, hdc);
}

}  // namespace user
