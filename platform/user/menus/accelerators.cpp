// Accelerator tables: loaded from a module's resource, and the translation of
// key messages into commands.
//
// A character entry matches WM_CHAR (WM_SYSCHAR with FALT) of its code; a
// FVIRTKEY entry matches WM_KEYDOWN or WM_SYSKEYDOWN of its key when Shift,
// Ctrl and Alt are down exactly as its flags say. A matched key is eaten. When
// its command is an item of the window's menu (or system menu), the window
// first hears WM_INITMENU and WM_INITMENUPOPUP as if the menu were opened,
// and no command is sent if the item is then greyed or disabled, if the
// window is disabled, minimized (for menu-bar items) or the mouse is captured.
// The command arrives as WM_COMMAND (WM_SYSCOMMAND for a system-menu item)
// with 1 in the high word of lParam.
#include <unordered_map>
#include <vector>

#include "platform/kernel/module/template_loaders.h"
#include "platform/user/focus.h"
#include "platform/user/menus/menu_table.h"
#include "platform/user/menus/system_menu.h"
#include "platform/user/messaging.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

struct AcceleratorTables {
    std::unordered_map<HACCEL, std::vector<kernel::AcceleratorEntry>> tables;
    HACCEL next = 0x4001;
};

AcceleratorTables& tables() {
    static AcceleratorTables t;
    return t;
}

bool down(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

bool matches(const kernel::AcceleratorEntry& e, const MSG& msg) {
    bool alt = down(VK_MENU);
    if (e.flags & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if ((msg.wParam & 0xFF) != (e.key & 0xFF)) return false;
        return down(VK_SHIFT) == ((e.flags & FSHIFT) != 0) &&
               down(VK_CONTROL) == ((e.flags & FCONTROL) != 0) && alt == ((e.flags & FALT) != 0);
    }
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    if ((msg.wParam & 0xFF) != (e.key & 0xFF)) return false;
    return (msg.message == WM_SYSCHAR) == ((e.flags & FALT) != 0);
}

// The bar position of the popup that holds `place` within the bar `menu`
// (-1 when the item lies on the bar itself or is not found).
int bar_position_of(HMENU menu, const Menu* holder) {
    Menu* bar = find_menu(menu);
    if (!bar || holder == bar) return -1;
    for (std::size_t i = 0; i < bar->items.size(); ++i)
        if (bar->items[i].is_popup() && bar->items[i].popup == holder->handle)
            return static_cast<int>(i);
    return -1;
}

// Sends the command of `id` to `hwnd` as a key of `hwnd`'s menus would.
void send_command(HWND hwnd, UINT id) {
    Window* w = find_window(hwnd);
    if (!w || !IsWindowEnabled(hwnd) || capture_window() != 0) return;
    bool minimized = w->minimized;

    // The system menu first: its commands arrive as WM_SYSCOMMAND.
    HMENU sys = (w->style & WS_SYSMENU) ? system_menu_of(hwnd, id >= SC_SIZE) : 0;
    if (sys) {
        MenuTable::Place p = MenuTable::instance().locate(sys, id, MF_BYCOMMAND);
        if (p.menu) {
            prepare_system_menu(hwnd, sys);
            send(hwnd, WM_INITMENU, sys, 0);
            send(hwnd, WM_INITMENUPOPUP, sys, MAKELPARAM(0, 1));
            p = MenuTable::instance().locate(sys, id, MF_BYCOMMAND);
            if (!p.menu || !p.menu->items[static_cast<std::size_t>(p.index)].choosable()) return;
            send(hwnd, WM_SYSCOMMAND, id, MAKELPARAM(0, 1));
            return;
        }
    }

    HMENU menu = w->child() ? 0 : w->menu;
    MenuTable::Place p = MenuTable::instance().locate(menu, id, MF_BYCOMMAND);
    if (p.menu) {
        if (minimized) return;
        send(hwnd, WM_INITMENU, menu, 0);
        // The popup that holds the item hears WM_INITMENUPOPUP as well.
        p = MenuTable::instance().locate(menu, id, MF_BYCOMMAND);
        if (p.menu && p.menu->handle != menu) {
            int pos = bar_position_of(menu, p.menu);
            send(hwnd, WM_INITMENUPOPUP, p.menu->handle,
                 MAKELPARAM(static_cast<WORD>(pos < 0 ? 0 : pos), 0));
            p = MenuTable::instance().locate(menu, id, MF_BYCOMMAND);
        }
        if (!p.menu || !find_window(hwnd)) return;
        if (!p.menu->items[static_cast<std::size_t>(p.index)].choosable()) return;
    }
    send(hwnd, WM_COMMAND, id, MAKELPARAM(0, 1));
}

}  // namespace

}  // namespace user

using namespace user;

HACCEL LoadAccelerators(HINSTANCE hinst, LPCSTR lpszTableName) {
    std::optional<kernel::AcceleratorTable> t = kernel::load_accelerators(hinst, lpszTableName);
    if (!t) return 0;
    AcceleratorTables& all = tables();
    for (int tries = 0; tries < 0x3FF0; ++tries) {
        HACCEL h = all.next;
        all.next = static_cast<HACCEL>(all.next + 2);
        if (all.next < 0x4001 || all.next >= 0xFFF0) all.next = 0x4001;
        if (all.tables.count(h)) continue;
        all.tables[h] = std::move(t->entries);
        return h;
    }
    return 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL haccl, LPMSG lpmsg) {
    if (!lpmsg || !find_window(hwnd)) return 0;
    auto it = tables().tables.find(haccl);
    if (it == tables().tables.end()) return 0;
    UINT m = lpmsg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
    for (const kernel::AcceleratorEntry& e : it->second) {
        if (!matches(e, *lpmsg)) continue;
        send_command(hwnd, e.command);
        return 1;
    }
    return 0;
}
