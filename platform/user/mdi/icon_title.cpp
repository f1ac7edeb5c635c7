// The title under a minimized MDI child's icon: a small window of the client,
// owned by the child, showing the child's text; a click activates the child.
#include <algorithm>

#include "platform/user/mdi/mdi_client.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_table.h"
#include "win/gdi.h"

namespace user::mdi {

namespace {

// The class name registered by register_icon_title_class and passed to CreateWindow in
// update_icon_title; the two must stay the same string.
constexpr char kClass[] = "MdiIconTitle";
// Title geometry: for a 32-pixel-wide icon the title is 32 + 2 * 20 = 72 pixels wide, starts 20
// pixels left of the icon, 2 pixels below it, and is 14 pixels high.
constexpr int kTitleHeight = 14;
constexpr int kTitleMargin = 20;

LRESULT CALLBACK title_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            char text[160] = {};
            // The text is read from the owner, the minimized child, at every paint, so a renamed
            // child needs only an invalidate, which update_icon_title does; text beyond 159
            // characters is cut.
            GetWindowText(GetWindow(hwnd, GW_OWNER), text, sizeof text);
            RECT r;
            GetClientRect(hwnd, &r);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            DrawText(dc, text, -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const HWND child = GetWindow(hwnd, GW_OWNER);
            // Activation goes through the client (the title's parent) as WM_MDIACTIVATE, as a
            // window-menu choice does; a double click then also restores the child.
            SendMessage(GetParent(hwnd), WM_MDIACTIVATE, child, 0);
            if (msg == WM_LBUTTONDBLCLK) ShowWindow(child, SW_RESTORE);
            return 0;
        }
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void place_title(HWND child, HWND title) {
    RECT icon;
    GetWindowRect(child, &icon);
    // The icon's bottom-left corner, turned from screen into client coordinates because the title
    // is a child of the same client.
    POINT at{icon.left, icon.bottom};
    ScreenToClient(GetParent(child), &at);
    MoveWindow(title, at.x - kTitleMargin, at.y + 2, (icon.right - icon.left) + 2 * kTitleMargin,
               kTitleHeight, TRUE);
}

}  // namespace

void update_icon_title(ClientState& s, HWND child) {
    auto it = std::find_if(s.icon_titles.begin(), s.icon_titles.end(),
                           [child](const auto& p) { return p.first == child; });
    // A title exists only while its child is a visible icon, so a destroyed, restored or hidden
    // child loses its title here.
    const bool wanted = IsWindow(child) && IsIconic(child) && IsWindowVisible(child);
    if (!wanted) {
        if (it != s.icon_titles.end()) {
            const HWND title = it->second;
            // The entry is erased while the iterator is still valid, before DestroyWindow sends
            // messages that could run other code.
            s.icon_titles.erase(it);
            DestroyWindow(title);
        }
        return;
    }
    // A child that already has a title keeps it: the title follows the icon and repaints in case
    // the text changed.
    if (it != s.icon_titles.end()) {
        place_title(child, it->second);
        InvalidateRect(it->second, nullptr, TRUE);
        return;
    }
    const HWND client = s.client;
    const HWND title = CreateWindow(kClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, client,
                                    0, 0, nullptr);
    if (!title) return;
    // The owner is written into the window record, since CreateWindow got the client as parent;
    // title_proc reads it back with GetWindow(GW_OWNER).
    if (Window* w = find_window(title)) w->owner = child;
    place_title(child, title);
    ShowWindow(title, SW_SHOWNA);
    // The client may have gone while the title was created and shown; then the state is not
    // touched.
    if (!s.gone()) s.icon_titles.emplace_back(child, title);
}

void register_icon_title_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = title_proc;
    wc.style = CS_DBLCLKS;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kClass;
    register_system_class(wc);
}

}  // namespace user::mdi
