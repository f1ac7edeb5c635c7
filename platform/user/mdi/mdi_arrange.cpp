// Tiling, cascading and lining up the icons of an MDI client's children.
#include <algorithm>
#include <cmath>

#include "platform/user/mdi/mdi_client.h"

namespace user::mdi {

namespace {

// The children that are shown and not icons, topmost first.
std::vector<HWND> open_children(const ClientState& s) {
    std::vector<HWND> out;
    for (HWND h : z_order(s))
        if (IsWindowVisible(h) && !IsIconic(h)) out.push_back(h);
    return out;
}

bool any_icons(const ClientState& s) {
    for (HWND h : s.children)
        if (IsIconic(h)) return true;
    return false;
}

// The client area left to open children: above the icon row when there are icons.
RECT work_area(const ClientState& s) {
    RECT area;
    GetClientRect(s.client, &area);
    if (any_icons(s))
        area.bottom = std::max<LONG>(area.top, area.bottom - (GetSystemMetrics(SM_CYICON) + 28));
    return area;
}

void restore_maximized(ClientState& s) {
    if (s.active && s.maximized) {
        ShowWindow(s.active, SW_SHOWNOACTIVATE);
        if (!s.gone()) s.maximized = false;
    }
}

}  // namespace

void tile(ClientState& s) {
    restore_maximized(s);
    if (s.gone()) return;
    std::vector<HWND> open = open_children(s);
    if (open.empty()) return;
    const RECT area = work_area(s);
    const int n = static_cast<int>(open.size());
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int rows = (n + cols - 1) / cols;
    const int width = (area.right - area.left) / cols;
    int i = 0;
    for (int c = 0; c < cols; ++c) {
        // The last columns take one more row when the count does not divide.
        const int in_col = (n - i) / (cols - c);
        const int height = (area.bottom - area.top) / std::max(1, in_col);
        for (int r = 0; r < in_col && i < n; ++r, ++i)
            SetWindowPos(open[static_cast<std::size_t>(i)], 0, area.left + c * width,
                         area.top + r * height, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    (void)rows;
}

void cascade(ClientState& s) {
    restore_maximized(s);
    if (s.gone()) return;
    std::vector<HWND> open = open_children(s);
    if (open.empty()) return;
    const RECT area = work_area(s);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const int n = static_cast<int>(open.size());
    const int width =
        std::max<int>((area.right - area.left) * 2 / 3, (area.right - area.left) - (n - 1) * step);
    const int height =
        std::max<int>((area.bottom - area.top) * 2 / 3, (area.bottom - area.top) - (n - 1) * step);
    // The bottom window first, so that the active one ends on top, furthest in.
    for (int i = 0; i < n; ++i) {
        const HWND h = open[static_cast<std::size_t>(n - 1 - i)];
        SetWindowPos(h, HWND_TOP, area.left + i * step, area.top + i * step, width, height,
                     SWP_NOACTIVATE);
    }
}

void arrange_icons(ClientState& s) {
    RECT area;
    GetClientRect(s.client, &area);
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    const int step = cx + 44;
    const int per_row = std::max<int>(1, (area.right - 8) / step);
    int index = 0;
    for (HWND h : s.children) {
        if (!IsIconic(h)) continue;
        const int x = 22 + (index % per_row) * step;
        const int y = area.bottom - cy - 24 - (index / per_row) * (cy + 28);
        SetWindowPos(h, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++index;
    }
}

}  // namespace user::mdi
