/*
 * Computes the default non-client geometry from style bits and system metrics: frame thickness,
 * the client area the frame leaves, the caption and its boxes, the menu bar and the scroll bars,
 * all in window coordinates. A window's rect and client are both stored relative to its parent's
 * client area, so screen origins are found by adding client origins up the parent chain. hit_test
 * checks these parts in a fixed order to give the default WM_NCHITTEST answer.
 */
#include "platform/user/frame.h"

#include "platform/user/window_table.h"

namespace user {

// Half-open: points on the right and bottom edges are outside, so an empty rectangle contains no
// point.
bool point_in(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int frame_thickness(DWORD style, DWORD ex_style) {
    // A sizing frame wins. WS_CAPTION holds both WS_BORDER and WS_DLGFRAME, so the style alone
    // gives a dialog frame only when WS_DLGFRAME is set without WS_BORDER; a captioned window with
    // neither sizing frame nor modal-frame extended style gets the 1-pixel border.
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    bool dlg_frame = (style & WS_CAPTION) == WS_DLGFRAME || (ex_style & WS_EX_DLGMODALFRAME);
    if (dlg_frame) return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

bool has_caption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

bool has_menu_bar(const Window& w) {
    return !w.child() && w.menu != 0;
}

namespace {

// The caption's height without the line under it.
int caption_height() {
    return GetSystemMetrics(SM_CYCAPTION) - 1;
}

}  // namespace

RECT default_client_rect(const Window& w, const RECT& window) {
    RECT c = window;
    // A minimized window keeps no frame: its whole rectangle is returned.
    if (w.minimized) return c;
    int f = frame_thickness(w.style, w.ex_style);
    c.left += f;
    c.right -= f;
    c.top += f;
    c.bottom -= f;
    // The extra pixel for the line under the caption is added unless the frame is 1 pixel. With f
    // = 4 and SM_CYCAPTION = 20, top moves down by 4 + 19 + 1 = 24.
    if (has_caption(w.style)) c.top += caption_height() + (f == 1 ? 0 : 1);
    if (has_menu_bar(w)) c.top += GetSystemMetrics(SM_CYMENU);
    // A scroll bar takes one pixel less than its width because it overlaps the client's last
    // column or row (see vscroll_rect).
    if (w.style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL) - 1;
    if (w.style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL) - 1;
    // Clamped, so a window too small for its frame gets an empty client rather than a negative
    // one.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

RECT caption_rect(const Window& w) {
    if (!has_caption(w.style) || w.minimized) return {0, 0, 0, 0};
    int f = frame_thickness(w.style, w.ex_style);
    return {f, f, w.width() - f, f + caption_height()};
}

RECT sysmenu_box(const Window& w) {
    RECT c = caption_rect(w);
    if (!(w.style & WS_SYSMENU) || c.right <= c.left) return {0, 0, 0, 0};
    // Each caption box is a square as tall as the caption: the system box at the left, maximize at
    // the right, and minimize left of maximize, or at the right edge when there is no maximize
    // box.
    int s = c.bottom - c.top;
    return {c.left, c.top, c.left + s, c.bottom};
}

RECT maximize_box(const Window& w) {
    RECT c = caption_rect(w);
    if (!(w.style & WS_MAXIMIZEBOX) || c.right <= c.left) return {0, 0, 0, 0};
    int s = c.bottom - c.top;
    return {c.right - s, c.top, c.right, c.bottom};
}

RECT minimize_box(const Window& w) {
    RECT c = caption_rect(w);
    if (!(w.style & WS_MINIMIZEBOX) || c.right <= c.left) return {0, 0, 0, 0};
    int s = c.bottom - c.top;
    int right = (w.style & WS_MAXIMIZEBOX) ? c.right - s : c.right;
    return {right - s, c.top, right, c.bottom};
}

RECT menu_bar_rect(const Window& w) {
    if (!has_menu_bar(w) || w.minimized) return {0, 0, 0, 0};
    int f = frame_thickness(w.style, w.ex_style);
    // Below the caption's 1-pixel line, or just inside the top frame when there is no caption.
    int top = has_caption(w.style) ? caption_rect(w).bottom + 1 : f;
    return {f, top, w.width() - f, top + GetSystemMetrics(SM_CYMENU)};
}

RECT vscroll_rect(const Window& w) {
    if (!(w.style & WS_VSCROLL) || w.minimized) return {0, 0, 0, 0};
    // ox and oy place the client inside window coordinates, since both rectangles share the
    // parent's coordinates. The bar starts on the client's last column and runs one pixel past the
    // client at the top and at the bottom.
    int ox = w.client.left - w.rect.left;
    int oy = w.client.top - w.rect.top;
    return {ox + w.client_width() - 1, oy - 1,
            ox + w.client_width() - 1 + GetSystemMetrics(SM_CXVSCROLL), oy + w.client_height() + 1};
}

RECT hscroll_rect(const Window& w) {
    if (!(w.style & WS_HSCROLL) || w.minimized) return {0, 0, 0, 0};
    int ox = w.client.left - w.rect.left;
    int oy = w.client.top - w.rect.top;
    return {ox - 1, oy + w.client_height() - 1, ox + w.client_width() + 1,
            oy + w.client_height() - 1 + GetSystemMetrics(SM_CYHSCROLL)};
}

POINT window_origin(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    // A top-level window's rect is taken as screen coordinates; a child adds its parent's client
    // origin, recursively.
    if (Window* parent = find_window(w.parent)) {
        POINT o = client_origin(*parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

POINT client_origin(const Window& w) {
    POINT p{w.client.left, w.client.top};
    if (Window* parent = find_window(w.parent)) {
        POINT o = client_origin(*parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

LRESULT hit_test(const Window& w, POINT screen) {
    POINT o = window_origin(w);
    int x = screen.x - o.x;
    int y = screen.y - o.y;
    if (x < 0 || y < 0 || x >= w.width() || y >= w.height()) return HTNOWHERE;
    // Any point inside a minimized window is caption.
    if (w.minimized) return HTCAPTION;
    POINT co = client_origin(w);
    // The client is tested first, so a scroll bar's pixel that overlaps the client counts as
    // client; the boxes are tested before the caption because they lie inside it.
    if (point_in({0, 0, w.client_width(), w.client_height()}, screen.x - co.x, screen.y - co.y))
        return HTCLIENT;
    if (point_in(sysmenu_box(w), x, y)) return HTSYSMENU;
    if (point_in(minimize_box(w), x, y)) return HTREDUCE;
    if (point_in(maximize_box(w), x, y)) return HTZOOM;
    if (point_in(caption_rect(w), x, y)) return HTCAPTION;
    if (point_in(menu_bar_rect(w), x, y)) return HTMENU;
    if (point_in(vscroll_rect(w), x, y)) return HTVSCROLL;
    if (point_in(hscroll_rect(w), x, y)) return HTHSCROLL;
    // Only an unmaximized sizing frame resizes. An edge point within SM_CYCAPTION of a corner
    // counts as that corner: with width 200, f = 4 and corner 20, the point (2, 10) is left and
    // near_top, so HTTOPLEFT.
    if ((w.style & WS_THICKFRAME) && !w.maximized) {
        int f = frame_thickness(w.style, w.ex_style);
        int corner = GetSystemMetrics(SM_CYCAPTION);
        bool left = x < f, right = x >= w.width() - f, top = y < f, bottom = y >= w.height() - f;
        bool near_left = x < corner, near_right = x >= w.width() - corner;
        bool near_top = y < corner, near_bottom = y >= w.height() - corner;
        if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
        if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
        if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
        if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    // Every other frame point, including the whole edge of a fixed-size or maximized window, is
    // plain border.
    return HTBORDER;
}

}  // namespace user
