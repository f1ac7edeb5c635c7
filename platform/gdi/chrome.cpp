#include "platform/gdi/chrome.h"

#include <algorithm>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/painter.h"

namespace gdi {

namespace {

// Fills the logical rectangle (l, t, r, b) of `dc` with one colour.
void fill(DeviceContext& dc, Painter& p, int l, int t, int r, int b, COLORREF c) {
    p.fill(dc.to_surface(Rect{l, t, r, b}), to_xrgb(c));
}

void bevel(DeviceContext& dc, Painter& p, const RECT& r, COLORREF light, COLORREF dark,
           int thickness) {
    for (int i = 0; i < thickness; ++i) {
        int l = r.left + i, t = r.top + i, rr = r.right - i, b = r.bottom - i;
        if (rr - l < 2 || b - t < 2) break;
        fill(dc, p, l, t, rr - 1, t + 1, light);     // top
        fill(dc, p, l, t + 1, l + 1, b - 1, light);  // left
        fill(dc, p, l, b - 1, rr, b, dark);          // bottom
        fill(dc, p, rr - 1, t, rr, b - 1, dark);     // right
    }
}

}  // namespace

bool draw_bevel(HDC hdc, const RECT& rect, COLORREF light, COLORREF dark, int thickness) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc) return false;
    Painter p(*dc);
    bevel(*dc, p, rect, light, dark, thickness);
    return true;
}

RECT draw_push_button(HDC hdc, const RECT& rect, const ChromeColors& colors, bool pressed,
                      bool is_default) {
    DeviceContext* dc = find_dc(hdc);
    if (!dc || rect.right - rect.left < 4 || rect.bottom - rect.top < 4) return RECT{};
    Painter p(*dc);
    const RECT& r = rect;
    int f = is_default ? 2 : 1;
    // The frame, corners cut.
    fill(*dc, p, r.left + 1, r.top, r.right - 1, r.top + f, colors.frame);
    fill(*dc, p, r.left + 1, r.bottom - f, r.right - 1, r.bottom, colors.frame);
    fill(*dc, p, r.left, r.top + 1, r.left + f, r.bottom - 1, colors.frame);
    fill(*dc, p, r.right - f, r.top + 1, r.right, r.bottom - 1, colors.frame);
    RECT in{r.left + f, r.top + f, r.right - f, r.bottom - f};
    fill(*dc, p, in.left, in.top, in.right, in.bottom, colors.face);
    if (pressed) {
        fill(*dc, p, in.left, in.top, in.right, in.top + 1, colors.shadow);
        fill(*dc, p, in.left, in.top + 1, in.left + 1, in.bottom, colors.shadow);
        return RECT{in.left + 2, in.top + 2, in.right, in.bottom};
    }
    bevel(*dc, p, in, colors.highlight, colors.shadow, 1);
    RECT shade{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    // The second shaded pixel on the bottom and right.
    fill(*dc, p, shade.left, shade.bottom - 1, shade.right, shade.bottom, colors.shadow);
    fill(*dc, p, shade.right - 1, shade.top, shade.right, shade.bottom - 1, colors.shadow);
    return RECT{in.left + 1, in.top + 1, in.right - 2, in.bottom - 2};
}

}  // namespace gdi
