/*
 * Gives each window its own system menu, built from the standard items on first request and stored
 * on the window's record. A revert destroys that copy, so the next request builds a fresh one.
 * prepare_system_menu greys the commands that the window's current state and style rule out, and
 * GetSystemMenu is the public entry over system_menu_of and forget_system_menu.
 */
#include "platform/user/menus/system_menu.h"

#include <utility>

#include "platform/user/menus/menu_table.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// The standard system menu; a child window's (a document window) closes with
// Ctrl+F4 and offers the next document window instead of the task list.
HMENU standard_system_menu(bool child) {
    HMENU m = CreatePopupMenu();
    if (!m) return 0;
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    if (child)
        AppendMenu(m, MF_STRING, SC_NEXTWINDOW, "Nex&t Window\tCtrl+F6");
    else
        AppendMenu(m, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
    return m;
}

}  // namespace

HMENU system_menu_of(HWND hwnd, bool create) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    // A stored handle is reused only while the menu table still knows it; if that menu was
    // destroyed elsewhere, a new copy is made.
    if (w->system_menu && find_menu(w->system_menu)) return w->system_menu;
    if (!create) return 0;
    HMENU m = standard_system_menu(w->child());
    if (!m) return 0;
    // The window is looked up again after the menu is built, rather than trusting the earlier
    // pointer.
    if (!(w = find_window(hwnd))) return 0;
    find_menu(m)->system_of = hwnd;
    w->system_menu = m;
    return m;
}

void forget_system_menu(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !w->system_menu) return;
    // The field is cleared before the menu is destroyed, so the window never holds a handle that
    // the table has let go.
    MenuTable::instance().destroy(std::exchange(w->system_menu, HMENU{0}));
}

void prepare_system_menu(HWND hwnd, HMENU menu) {
    Window* w = find_window(hwnd);
    if (!w) return;
    // For example, a maximized window with both boxes gets Restore and Minimize enabled, and Move,
    // Size and Maximize greyed.
    bool normal = !w->minimized && !w->maximized;
    auto set = [&](UINT command, bool enabled) {
        EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    set(SC_RESTORE, !normal);
    set(SC_MOVE, !w->maximized);
    set(SC_SIZE, normal && (w->style & WS_THICKFRAME));
    set(SC_MINIMIZE, !w->minimized && (w->style & WS_MINIMIZEBOX));
    set(SC_MAXIMIZE, !w->maximized && (w->style & WS_MAXIMIZEBOX));
}

}  // namespace user

using namespace user;

HMENU GetSystemMenu(HWND hwnd, BOOL fRevert) {
    if (fRevert) {
        forget_system_menu(hwnd);
        return 0;
    }
    return system_menu_of(hwnd, true);
}
