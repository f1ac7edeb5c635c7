/*
 * Runs the MDI client window: client_proc turns the WM_MDI* messages into creating, destroying,
 * activating and cycling children, using the ClientState made on WM_NCCREATE. Activation goes
 * through activate, which tells the old and new child, moves the maximized state across and then
 * refreshes the window menu and the frame title. Any SendMessage can run code that destroys the
 * client, so s.gone() is checked after such calls and the state is left alone once it is true.
 * Each child's menu id is kept as first_id plus its index in children, so the window menu and the
 * frame's WM_COMMAND agree.
 */
#include "platform/user/mdi/mdi_client.h"

#include <algorithm>

#include "platform/user/focus.h"
#include "platform/user/instance_table.h"
#include "platform/user/placement.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_table.h"

namespace user::mdi {

namespace {

// Every child gets a caption, a sizing frame, a system menu and both boxes, whatever it asked for;
// create_child takes only minimize, maximize and scroll bars from the caller's style.
constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU |
                              WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

HWND create_child(ClientState& s, const MDICREATESTRUCT* mcs) {
    if (!mcs) return 0;
    RECT area;
    GetClientRect(s.client, &area);
    DWORD style = kChildStyle | (static_cast<DWORD>(mcs->style) &
                                 (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL));
    // A new child opens maximized when the active one is maximized, so the maximized state carries
    // on.
    if (s.active && s.maximized) style |= WS_MAXIMIZE;
    int x = mcs->x;
    int y = mcs->y;
    int cx = mcs->cx;
    int cy = mcs->cy;
    if (x == CW_USEDEFAULT) {
        // Cascading: each default place one caption lower and further right.
        const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        // Example: a 400-pixel-high client with a step of 24 gives 100 / 24 = 4 steps, so default
        // places are 0, 24, 48, 72 and then 0 again.
        const int steps = std::max(1, (area.bottom / 4) / std::max(1, step));
        x = y = (s.next_cascade++ % steps) * step;
    }
    if (cx == CW_USEDEFAULT) {
        // A default size is three quarters of the client area (600x400 gives 450x300); the
        // caller's cy is then not used.
        cx = area.right * 3 / 4;
        cy = area.bottom * 3 / 4;
    }
    // The id of the index the child is about to take in children.
    const UINT id = s.first_id + static_cast<UINT>(s.children.size());
    // The child's creation data names the MDICREATESTRUCT.
    HWND child =
        CreateWindowEx(0, mcs->szClass, mcs->szTitle, style & ~WS_VISIBLE, x, y, cx, cy, s.client,
                       static_cast<HMENU>(id), mcs->hOwner, const_cast<MDICREATESTRUCT*>(mcs));
    // When the client went during creation, the child is returned without being listed.
    if (!child || s.gone()) return child;
    s.children.push_back(child);
    if (Window* w = find_window(child)) {
        w->style |= WS_VISIBLE;
        w->frame_dirty = true;
        InvalidateRect(child, nullptr, TRUE);
    }
    // activate resets maximized from the child's zoomed state, so a WM_MAXIMIZE style is recorded
    // after it.
    activate(s, child);
    if (!s.gone()) {
        if (style & WS_MAXIMIZE) s.maximized = true;
        update_window_menu(s);
        update_frame_title(s);
    }
    return child;
}

void destroy_child(ClientState& s, HWND child) {
    auto it = std::find(s.children.begin(), s.children.end(), child);
    if (it == s.children.end()) return;
    // When the active child leaves, the topmost other child takes over, maximized as well unless
    // it is an icon.
    if (s.active == child) {
        HWND next = 0;
        for (HWND h : z_order(s))
            if (h != child) {
                next = h;
                break;
            }
        if (next) {
            const bool was_maximized = s.maximized;
            activate(s, next);
            if (!s.gone() && was_maximized && !IsIconic(next)) {
                ShowWindow(next, SW_SHOWMAXIMIZED);
                s.maximized = true;
            }
        } else {
            // With no other child the client has no active one, and the leaving child hears it was
            // deactivated in favour of none.
            s.active = 0;
            s.maximized = false;
            SendMessage(child, WM_NCACTIVATE, FALSE, 0);
            SendMessage(child, WM_MDIACTIVATE, FALSE, MAKELPARAM(0, child));
        }
    }
    if (s.gone()) return;
    std::erase(s.children, child);
    // Ids are renumbered to first_id + index: with ids 100, 101, 102, destroying 101 makes the
    // last child 101.
    for (std::size_t i = 0; i < s.children.size(); ++i)
        if (Window* w = find_window(s.children[i])) w->id = static_cast<WORD>(s.first_id + i);
    HWND focus = GetFocus();
    // Whether the focus lies in the child is found before hiding and destroying it.
    bool focus_inside = focus == child || (focus && IsChild(child, focus));
    // It leaves the screen first (what it covered is drawn again), and its
    // icon title goes with it.
    ShowWindow(child, SW_HIDE);
    if (s.gone()) return;
    // The hidden child is no longer visible, so update_icon_title takes its title away.
    update_icon_title(s, child);
    // Its system menu leaves the frame's bar before it goes.
    if (!s.gone()) update_frame_bar(s);
    if (!s.gone()) take_frame_bar_items(s, child);
    DestroyWindow(child);
    if (!s.gone()) {
        // The focus moves to the client only if it was inside the child and no child became
        // active.
        if (focus_inside && !s.active) SetFocus(s.client);
        update_window_menu(s);
        update_frame_title(s);
    }
}

void next_child(ClientState& s, HWND from, bool previous) {
    std::vector<HWND> z = z_order(s);
    // Fewer than two children leave nothing to cycle to.
    if (z.size() < 2) return;
    if (!from) from = s.active;
    // Next is the second in z-order, and the old child then goes to the bottom, so A,B,C becomes
    // B,C,A and repeated presses visit every child. Previous is the bottommost.
    const HWND target = previous ? z.back() : z[1];
    activate(s, target);
    if (!previous && from)
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

ClientState* client_state(HWND client) {
    return instance_of<ClientState>(client);
}

// Follows the client record's children, keeping only the MDI children, so icon title windows are
// left out.
std::vector<HWND> z_order(const ClientState& s) {
    std::vector<HWND> out;
    Window* c = find_window(s.client);
    if (!c) return out;
    for (HWND h : c->children)
        if (std::find(s.children.begin(), s.children.end(), h) != s.children.end())
            out.push_back(h);
    return out;
}

void activate(ClientState& s, HWND child) {
    // Calls made during an activation and children not in the list are ignored; a null child
    // deactivates all children.
    if (child == s.active || s.activating) return;
    if (child && std::find(s.children.begin(), s.children.end(), child) == s.children.end()) return;
    const HWND client = s.client;
    const HWND old = s.active;
    const bool was_maximized = s.maximized;
    // The client may be destroyed by what the children do on hearing it.
    InstanceHold hold(client);
    // activating stays set while the notifications run, so nested WM_SETFOCUS and WM_SIZE do not
    // start another activation.
    s.activating = true;
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (Window* w = find_window(old)) w->frame_dirty = true;
        SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
    }
    if (s.gone()) return;
    s.active = child;
    s.maximized = false;
    if (child && IsWindow(child)) {
        if (Window* w = find_window(child)) raise_window(*w);
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        if (Window* w = find_window(child)) w->frame_dirty = true;
        SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
        // Only one child is maximized: the maximized state goes with the activation.
        if (was_maximized && old && IsWindow(old) && IsZoomed(old) && !IsIconic(child)) {
            ShowWindow(old, SW_SHOWNOACTIVATE);
            ShowWindow(child, SW_SHOWMAXIMIZED);
        }
        // The maximized flag follows the child's own state after any hand-over.
        if (!s.gone()) s.maximized = IsZoomed(child) != 0;
        const HWND frame = GetParent(client);
        // The focus is taken only when the frame is active or nothing is, so a frame in the
        // background does not pull the focus.
        if (IsWindow(child) && (GetActiveWindow() == frame || GetActiveWindow() == 0))
            SetFocus(child);
    }
    if (!s.gone()) {
        s.activating = false;
        update_window_menu(s);
        update_frame_title(s);
    }
}

void activate_child_holding(HWND focus) {
    // Walks up from the focus window through child windows; the first parent with a client state
    // decides, and the walk then ends whether or not it activated.
    for (Window* w = find_window(focus); w && w->child(); w = find_window(w->parent)) {
        ClientState* s = client_state(w->parent);
        if (!s) continue;
        // Nothing is done when that child is already active, an activation is under way or the
        // child is being destroyed.
        if (s->active != w->handle && !s->activating && !w->destroying)
            SendMessage(s->client, WM_MDIACTIVATE, w->handle, 0);
        return;
    }
}

void update_window_menu(ClientState& s) {
    if (!s.window_menu) return;
    // Take away what was listed before: the entries, then the separator.
    for (int i = 0; i < s.listed; ++i) {
        // Each pass deletes the menu's last item, so the listed entries must still be the last
        // items of the window menu.
        const int count = GetMenuItemCount(s.window_menu);
        if (count <= 0) break;
        DeleteMenu(s.window_menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
    }
    s.listed = 0;
    if (s.children.empty()) return;
    AppendMenu(s.window_menu, MF_SEPARATOR, 0, nullptr);
    ++s.listed;
    for (std::size_t i = 0; i < s.children.size(); ++i) {
        char title[160];
        GetWindowText(s.children[i], title, sizeof title);
        // Example: the first child "Report" becomes "&1 Report", making the digit its mnemonic;
        // text beyond 159 characters is cut.
        std::string entry = "&" + std::to_string(i + 1) + " " + title;
        // The item id first_id + i is the one DefFrameProc's WM_COMMAND maps back to children[i].
        AppendMenu(s.window_menu,
                   MF_STRING | (s.children[i] == s.active ? MF_CHECKED : MF_UNCHECKED),
                   s.first_id + static_cast<UINT>(i), entry.c_str());
        ++s.listed;
    }
}

void update_frame_title(ClientState& s) {
    const HWND frame = GetParent(s.client);
    if (!frame) return;
    std::string title = s.frame_title;
    // Example: frame title "Editor" with the maximized child "a.txt" gives "Editor - [a.txt]".
    if (s.active && s.maximized) {
        char child[160];
        GetWindowText(s.active, child, sizeof child);
        title += " - [";
        title += child;
        title += "]";
    }
    char now[320];
    GetWindowText(frame, now, sizeof now);
    // Setting the text through DefWindowProc bypasses the frame's procedure, whose WM_SETTEXT
    // would store this combined text as frame_title; an unchanged title is not set again.
    if (title != now) DefWindowProc(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
    // The bar goes with the title: a maximized child shows in both.
    if (!s.gone()) update_frame_bar(s);
}

LRESULT CALLBACK client_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is made at WM_NCCREATE; answering FALSE fails the creation when it cannot be made.
    if (msg == WM_NCCREATE) {
        auto* st = make_instance<ClientState>(hwnd);
        if (!st) return FALSE;
        st->client = hwnd;
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Without a CLIENTCREATESTRUCT there is no window menu and ids count from 0.
        if (cs && cs->lpCreateParams) {
            const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            st->window_menu = static_cast<HMENU>(ccs->hWindowMenu);
            st->first_id = ccs->idFirstChild;
        }
        char title[160];
        // The frame's title at this point becomes the frame_title that update_frame_title builds
        // on.
        GetWindowText(GetParent(hwnd), title, sizeof title);
        st->frame_title = title;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    ClientState* s = client_state(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_MDICREATE:
            return create_child(*s, reinterpret_cast<const MDICREATESTRUCT*>(lParam));
        case WM_MDIDESTROY:
            destroy_child(*s, static_cast<HWND>(wParam));
            return 0;
        case WM_MDIACTIVATE:
            activate(*s, static_cast<HWND>(wParam));
            return 0;
        case WM_MDIGETACTIVE:
            // Low word: the active child; high word: 1 when it is maximized.
            return static_cast<LRESULT>(MAKELONG(s->active, s->maximized ? 1 : 0));
        case WM_MDINEXT:
            // A nonzero lParam asks for the previous child.
            next_child(*s, static_cast<HWND>(wParam), lParam != 0);
            return 0;
        case WM_MDIRESTORE:
            if (IsWindow(static_cast<HWND>(wParam)))
                ShowWindow(static_cast<HWND>(wParam), SW_RESTORE);
            return 0;
        case WM_MDIMAXIMIZE:
            if (IsWindow(static_cast<HWND>(wParam)))
                ShowWindow(static_cast<HWND>(wParam), SW_SHOWMAXIMIZED);
            return 0;
        case WM_MDITILE:
            tile(*s);
            return 0;
        case WM_MDICASCADE:
            cascade(*s);
            return 0;
        case WM_MDIICONARRANGE:
            arrange_icons(*s);
            return 0;
        case WM_SETFOCUS:
            if (s->active && IsWindow(s->active) && !IsIconic(s->active)) SetFocus(s->active);
            return 0;
        case WM_SIZE:
            // A maximized child is fitted to the new size, then the icons are lined up again along
            // the new bottom edge.
            if (s->active && s->maximized) {
                if (Window* w = find_window(s->active)) {
                    MINMAXINFO mm = min_max_info(*w);
                    MoveWindow(s->active, mm.ptMaxPosition.x, mm.ptMaxPosition.y, mm.ptMaxSize.x,
                               mm.ptMaxSize.y, TRUE);
                }
            }
            if (!s->gone()) arrange_icons(*s);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void register_client_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = client_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "mdiclient";
    register_system_class(wc);
    // Registering the client also registers the icon title class and installs the frame bar
    // painter.
    register_icon_title_class();
    install_frame_bar_painter();
}

}  // namespace user::mdi
