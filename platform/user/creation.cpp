// Classes, and the creation and destruction of windows.
#include <algorithm>
#include <cstring>

#include "platform/backend/screen.h"
#include "platform/user/creation.h"
#include "platform/user/desktop_seam.h"
#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/instance_table.h"
#include "platform/user/menu_seam.h"
#include "platform/user/message_queue.h"
#include "platform/user/messaging.h"
#include "platform/user/painting.h"
#include "platform/user/placement.h"
#include "platform/user/system_classes.h"
#include "platform/user/timer_table.h"
#include "platform/user/window_table.h"

namespace user {

// The seam is built from menu_hooks on the first call, and later calls get the same object. Its
// members are checked before each use in this file because any of them may be empty.
MenuSeam& menu_seam() {
    static MenuSeam seam = menu_hooks();
    return seam;
}

void destroy_caret_of(HWND hwnd);

namespace {

// An integer-form name (IS_INTRESOURCE) is looked up only as an atom. Otherwise the class is found
// by name and instance, and if that fails, a non-null name goes to adopt_shared_class. Platform
// classes are ensured first so that system class names resolve before any window exists.
WindowClass* class_for(LPCSTR name, HINSTANCE instance) {
    ensure_platform_classes();
    WindowTable& t = WindowTable::instance();
    if (name != nullptr && IS_INTRESOURCE(name))
        return t.find_class_atom(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)));
    if (WindowClass* c = t.find_class(name_text(name), instance)) return c;
    return name != nullptr ? adopt_shared_class(name_text(name), instance) : nullptr;
}

// The n-th default position of an overlapped window: a cascade from the top-left.
POINT next_default_position() {
    // The counter is shared by all overlapped windows and cycles through eight slots. With a
    // 20-pixel caption and a 4-pixel frame, the step is 24: the eighth window lands at (168,168)
    // and the ninth returns to (0,0).
    static int n = 0;
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int i = n++ % 8;
    return {i * step, i * step};
}

// Only a child without WS_EX_NOPARENTNOTIFY notifies, and lParam packs its handle and id. Each
// ancestor is sent WM_PARENTNOTIFY in turn. The walk stops after an ancestor that is gone, is not
// itself a child, or has WS_EX_NOPARENTNOTIFY, so the first top-level ancestor is the last to
// hear. It also stops if a handler destroyed the notifying window.
void notify_parents(Window& w, UINT event) {
    if (!w.child() || (w.ex_style & WS_EX_NOPARENTNOTIFY)) return;
    LPARAM lp = MAKELPARAM(w.handle, w.id);
    HWND h = w.handle;
    for (Window* p = find_window(w.parent); p; p = find_window(p->parent)) {
        HWND ph = p->handle;
        send(ph, WM_PARENTNOTIFY, event, lp);
        Window* again = find_window(ph);
        if (!again || !again->child() || (again->ex_style & WS_EX_NOPARENTNOTIFY)) break;
        // The pointer is re-read after the send because the handler may have changed the window
        // table.
        p = again;
        if (!find_window(h)) break;
    }
}

// WM_DESTROY goes to the parent before its children. The child list is copied and the window
// looked up again because a handler may destroy windows or change the list.
void send_destroy(HWND h) {
    if (!find_window(h)) return;
    send(h, WM_DESTROY, 0, 0);
    Window* w = find_window(h);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        send_destroy(c);
}

// Children are freed before their parent, each getting WM_NCDESTROY first. Removal from the table
// comes last because every step before it still needs the window's record.
void free_tree(HWND h) {
    Window* w = find_window(h);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        free_tree(c);
    send(h, WM_NCDESTROY, 0, 0);
    erase_instance(h);
    w = find_window(h);
    if (!w) return;
    TimerTable::instance().kill_all(h);
    MessageQueue::instance().drop_window(h);
    destroy_caret_of(h);
    // Only top-level windows keep a menu here, since for a child the menu argument became its id
    // in create_window.
    if (!w->child() && w->menu && menu_seam().destroy_menu) menu_seam().destroy_menu(w->menu);
    if (menu_seam().window_destroyed) menu_seam().window_destroyed(h);
    std::erase(siblings_of(*w), h);
    if (w->cls) --w->cls->windows;
    // Only top-level windows were given a screen surface in create_window.
    if (!w->child()) backend::screen().remove_window(h);
    WindowTable::instance().remove(h);
}

}  // namespace

// The destroying flag makes a second call on the same window return false, which stops recursion
// through owned windows and handlers. The sequence is: parents are notified, owned windows are
// destroyed, a visible window is hidden, then WM_DESTROY is sent and the tree is freed.
bool destroy_window(HWND h) {
    Window* w = find_window(h);
    if (!w || w->destroying) return false;
    w->destroying = true;
    notify_parents(*w, WM_DESTROY);
    // Owned windows go first (top-level ones, and children that the layer gave
    // an owner, such as the title of an icon).
    std::vector<HWND> everyone = WindowTable::instance().all();
    // A snapshot of every handle is walked because destroying an owned window changes the table.
    for (HWND o : everyone) {
        Window* ow = find_window(o);
        if (ow && ow->owner == h && !ow->destroying) destroy_window(o);
    }
    w = find_window(h);
    // If a handler already destroyed the window, the call still counts as done.
    if (!w) return true;
    if (w->visible()) {
        w->style &= ~WS_VISIBLE;
        // A hidden child leaves an area of its parent to repaint, while a top-level window updates
        // its screen surface.
        if (w->child())
            expose_parent_area(*w, w->rect);
        else
            sync_screen(*w);
    }
    forget_window(h);
    send_destroy(h);
    free_tree(h);
    return true;
}

HWND create_window(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                   int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    WindowClass* cls = class_for(class_name, instance);
    if (!cls) return 0;
    Window* pw = find_window(parent);
    // A child needs an existing parent, and any non-zero parent must exist even for top-level
    // windows.
    if ((style & WS_CHILD) && !pw) return 0;
    if (parent != 0 && !pw) return 0;

    auto owned = std::make_unique<Window>();
    Window& nw = *owned;
    nw.cls = cls;
    nw.proc = cls->info().lpfnWndProc;
    // Visible, minimized and maximized are applied later by show_window, not by the stored style.
    nw.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    nw.ex_style = ex_style;
    nw.instance = instance;
    nw.extra.assign(static_cast<std::size_t>(std::max(0, cls->info().cbWndExtra)), 0);
    if (style & WS_CHILD) {
        nw.parent = parent;
        // For a child, the menu argument carries the control id, truncated to 16 bits.
        nw.id = static_cast<WORD>(menu);
    } else {
        if (pw) {
            Window* top = top_level_of(*pw);
            // The owner is the parent's top-level window, not the parent itself.
            nw.owner = top ? top->handle : 0;
        }
        nw.menu = menu;
        // The class's menu is loaded only when no menu was passed, the class names one, and the
        // seam can load menus.
        if (nw.menu == 0 && !cls->menu_name().empty() && menu_seam().load_menu)
            nw.menu = menu_seam().load_menu(instance, cls->info().lpszMenuName);
    }

    // Position and size; CW_USEDEFAULT only means something for overlapped windows.
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    // When x is CW_USEDEFAULT, y is replaced as well. For a 1024x768 screen, a default overlapped
    // size comes out at 768x576.
    if (x == CW_USEDEFAULT) {
        if (overlapped) {
            POINT p = next_default_position();
            x = p.x;
            y = p.y;
        } else {
            x = 0;
            y = 0;
        }
    }
    if (cx == CW_USEDEFAULT) {
        if (overlapped) {
            cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
            cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
        } else {
            cx = 0;
            cy = 0;
        }
    }
    // A negative width or height becomes 0. Until WM_NCCALCSIZE, the client area equals the window
    // rectangle.
    nw.rect = {x, y, x + std::max(0, cx), y + std::max(0, cy)};
    nw.normal = nw.rect;
    nw.client = nw.rect;

    Window* w = WindowTable::instance().add(std::move(owned));
    if (!w) return 0;
    HWND h = w->handle;
    ++cls->windows;
    // The new handle is inserted at the front of its sibling list.
    siblings_of(*w).insert(siblings_of(*w).begin(), h);
    if (!w->child()) {
        // A top-level window gets its surface and screen entry before any message is sent, so
        // handlers can already draw.
        size_surface(*w);
        backend::screen().add_window(h, &w->surface);
        sync_icon(*w);
        sync_screen(*w);
    }

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = cy;
    cs.cx = cx;
    cs.y = y;
    cs.x = x;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = window_name;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;

    // The result is not used; the call is made for the message it sends. The window is then looked
    // up again in case a handler destroyed it.
    if ((style & WS_THICKFRAME) || overlapped) {
        MINMAXINFO mm = min_max_info(*w);
        (void)mm;
        if (!(w = find_window(h))) return 0;
    }
    // A refused WM_NCCREATE frees the window without sending WM_DESTROY.
    if (!send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (find_window(h)) free_tree(h);
        return 0;
    }
    if (!(w = find_window(h))) return 0;
    w->nc_created = true;
    RECT r = w->rect;
    // WM_NCCALCSIZE is given the window rectangle and replaces it with the client rectangle.
    send(h, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
    if (!(w = find_window(h))) return 0;
    w->client = r;
    // A WM_CREATE answer of -1 runs the destroy messages and frees the tree directly, skipping
    // destroy_window's parent notice and owned-window pass.
    if (send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (find_window(h)) {
            find_window(h)->destroying = true;
            forget_window(h);
            send_destroy(h);
            free_tree(h);
        }
        return 0;
    }
    if (!(w = find_window(h))) return 0;
    send(h, WM_SIZE, SIZENORMAL,
         MAKELPARAM(static_cast<WORD>(w->client_width()), static_cast<WORD>(w->client_height())));
    if (!(w = find_window(h))) return 0;
    send(h, WM_MOVE, 0,
         MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
    if (!(w = find_window(h))) return 0;
    notify_parents(*w, WM_CREATE);
    if (!(w = find_window(h))) return 0;

    // The command is -1 when neither WS_MINIMIZE nor WS_MAXIMIZE was asked for.
    int cmd = -1;
    if (style & WS_MINIMIZE)
        cmd = SW_SHOWMINIMIZED;
    else if (style & WS_MAXIMIZE)
        cmd = SW_SHOWMAXIMIZED;
    if (style & WS_VISIBLE) {
        show_window(*w, cmd < 0 ? SW_SHOW : cmd, true);
    } else if (cmd >= 0) {
        // The state is taken now; the window shows in it later.
        show_window(*w, cmd == SW_SHOWMINIMIZED ? SW_SHOWMINNOACTIVE : SW_SHOWMAXIMIZED, true);
        // The window is hidden again after taking the state. If maximizing made it active,
        // activation moves to another window.
        if ((w = find_window(h))) {
            w->style &= ~WS_VISIBLE;
            if (!w->child()) sync_screen(*w);
            if (cmd == SW_SHOWMAXIMIZED && active_window() == h) activate_next(h);
        }
    }
    // The answer is 0 if a handler destroyed the window during showing.
    return find_window(h) ? h : 0;
}

}  // namespace user

using namespace user;

ATOM RegisterClass(const WNDCLASS* lpWndClass) {
    // A class needs both a name and a procedure.
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc) return 0;
    std::string name = name_text(lpWndClass->lpszClassName);
    WindowTable& t = WindowTable::instance();
    // The same name twice for one instance fails (system classes may be replaced
    // by a program's own class of the same name).
    WindowClass* existing = t.find_class(name, lpWndClass->hInstance);
    // Only a non-system class already registered under the same instance blocks the name.
    if (existing && !existing->system() && existing->info().hInstance == lpWndClass->hInstance)
        return 0;
    WindowClass* added = t.add_class(*lpWndClass, false);
    share_class(*added);
    return added->atom();
}

BOOL UnregisterClass(LPCSTR lpszClassName, HINSTANCE hInstance) {
    return WindowTable::instance().remove_class(name_text(lpszClassName), hInstance) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpszClassName, LPWNDCLASS lpWndClass) {
    // Platform classes are ensured so that a system class can be queried before any window is
    // created.
    ensure_platform_classes();
    WindowClass* c = WindowTable::instance().find_class(name_text(lpszClassName), hInstance);
    if (!c || !lpWndClass) return FALSE;
    *lpWndClass = c->info();
    return TRUE;
}

HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hwndParent, HMENU hmenu, HINSTANCE hinst,
                  LPVOID lpvParam) {
    // CreateWindow is CreateWindowEx with an extended style of 0.
    return create_window(0, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                         hwndParent, hmenu, hinst, lpvParam);
}

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hwndParent, HMENU hmenu,
                    HINSTANCE hinst, LPVOID lpvParam) {
    return create_window(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                         hwndParent, hmenu, hinst, lpvParam);
}

BOOL DestroyWindow(HWND hwnd) {
    return destroy_window(hwnd) ? TRUE : FALSE;
}
