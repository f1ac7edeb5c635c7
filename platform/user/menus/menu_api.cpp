// Building, changing and asking menus: the façade over the menu table.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/user/frame.h"
#include "platform/user/menus/menu_bar.h"
#include "platform/user/menus/menu_table.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// Makes the item that AppendMenu/InsertMenu/ModifyMenu describe. Answers false
// when a popup item names no menu.
bool make_item(UINT flags, UINT id, LPCSTR text, MenuItem* out) {
    // The flags are cut down to kItemFlags, so words such as MF_BYPOSITION that only say how to
    // find an item are never stored in the item.
    MenuItem item;
    item.flags = flags & kItemFlags;
    // A separator keeps no other flag, no id and no text, whatever the caller passed.
    if (item.flags & MF_SEPARATOR) {
        item.flags = MF_SEPARATOR;
        *out = item;
        return true;
    }
    // For a popup item the id is the popup's handle, and it must name a live menu; otherwise the
    // caller adds nothing and answers FALSE.
    if (item.flags & MF_POPUP) {
        if (!find_menu(id)) return false;
        item.popup = id;
    }
    item.id = id;
    // With MF_BITMAP the text argument is not a string: its low 16 bits are the bitmap number.
    // Owner-drawn items keep no text.
    if (item.flags & MF_BITMAP)
        item.bitmap = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(text));
    else if (!(item.flags & MF_OWNERDRAW) && text != nullptr)
        item.text = text;
    *out = item;
    return true;
}

// The position at which InsertMenu puts a new item: before the item found, or
// at the end of `menu` for a position past the last item.
MenuTable::Place insertion_place(HMENU menu, UINT item, UINT flags) {
    MenuTable& table = MenuTable::instance();
    if (flags & MF_BYPOSITION) {
        Menu* m = table.find(menu);
        if (!m) return {};
        // A position past the last item appends, unlike locate, which rejects it; with 3 items,
        // position 7 gives index 3.
        int at = item >= m->items.size() ? static_cast<int>(m->items.size()) : item;
        return {m, at};
    }
    // By command, the place found may lie in a nested popup, so the new item goes into that popup,
    // before the item found.
    return table.locate(menu, item, flags);
}

// Takes an item out of its menu; its popup is destroyed when `destroy`.
BOOL take_out(HMENU menu, UINT item, UINT flags, bool destroy) {
    MenuTable::Place p = MenuTable::instance().locate(menu, item, flags);
    if (!p.menu) return FALSE;
    // The item is copied before the erase, because the erase invalidates any reference into the
    // vector.
    MenuItem gone = p.menu->items[static_cast<std::size_t>(p.index)];
    p.menu->items.erase(p.menu->items.begin() + p.index);
    // MenuTable::destroy also frees the popups held by the popup.
    if (destroy && gone.is_popup()) MenuTable::instance().destroy(gone.popup);
    return TRUE;
}

}  // namespace

}  // namespace user

using namespace user;

// Answers 0 when the table has no handle left.
HMENU CreateMenu() {
    Menu* m = MenuTable::instance().create();
    return m ? m->handle : 0;
}

// Bars and popups are the same kind of Menu; only their use differs.
HMENU CreatePopupMenu() {
    return CreateMenu();
}

BOOL DestroyMenu(HMENU hmenu) {
    return MenuTable::instance().destroy(hmenu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem) {
    Menu* m = find_menu(hmenu);
    MenuItem item;
    // On failure the menu is left as it was.
    if (!m || !make_item(fuFlags, idNewItem, lpszNewItem, &item)) return FALSE;
    m->items.push_back(item);
    return TRUE;
}

BOOL InsertMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem) {
    MenuTable::Place p = insertion_place(hmenu, idItem, fuFlags);
    MenuItem item;
    if (!p.menu || !make_item(fuFlags, idNewItem, lpszNewItem, &item)) return FALSE;
    p.menu->items.insert(p.menu->items.begin() + p.index, item);
    return TRUE;
}

BOOL ModifyMenu(HMENU hmenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem) {
    MenuTable::Place p = MenuTable::instance().locate(hmenu, idItem, fuFlags);
    MenuItem item;
    if (!p.menu || !make_item(fuFlags, idNewItem, lpszNewItem, &item)) return FALSE;
    MenuItem& old = p.menu->items[static_cast<std::size_t>(p.index)];
    // The old popup is noted before the item is overwritten. It is destroyed only when the new
    // item does not reuse the same handle, so keeping a popup in place keeps it alive.
    HMENU old_popup = old.is_popup() ? old.popup : 0;
    old = item;
    if (old_popup && old_popup != item.popup) MenuTable::instance().destroy(old_popup);
    return TRUE;
}

// Unlike RemoveMenu, this frees the removed item's popup and everything that popup holds.
BOOL DeleteMenu(HMENU hmenu, UINT idItem, UINT fuFlags) {
    return take_out(hmenu, idItem, fuFlags, true);
}

// The popup of the removed item stays in the table, and the caller still holds it.
BOOL RemoveMenu(HMENU hmenu, UINT idItem, UINT fuFlags) {
    return take_out(hmenu, idItem, fuFlags, false);
}

HMENU GetMenu(HWND hwnd) {
    Window* w = find_window(hwnd);
    // Child windows never report a bar.
    return w && !w->child() ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU hmenu) {
    Window* w = find_window(hwnd);
    if (!w || w->child()) return FALSE;
    if (hmenu != 0 && !find_menu(hmenu)) return FALSE;
    bool had_bar = w->menu != 0;
    w->menu = hmenu;
    // Gaining or losing a bar changes the frame, so SWP_FRAMECHANGED has the non-client area
    // recomputed. Swapping one bar for another only needs the bar drawn again.
    if (had_bar != (hmenu != 0))
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        DrawMenuBar(hwnd);
    return TRUE;
}

HMENU GetSubMenu(HMENU hmenu, int nPos) {
    Menu* m = find_menu(hmenu);
    if (!m || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size()) return 0;
    const MenuItem& it = m->items[static_cast<std::size_t>(nPos)];
    return it.is_popup() ? it.popup : 0;
}

int GetMenuItemCount(HMENU hmenu) {
    Menu* m = find_menu(hmenu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hmenu, int pos) {
    Menu* m = find_menu(hmenu);
    if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<std::size_t>(pos)];
    // A popup item or a bad position answers -1, and a separator answers 0.
    if (it.is_popup()) return static_cast<UINT>(-1);
    return it.is_separator() ? 0 : it.id;
}

UINT GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags) {
    MenuTable::Place p = MenuTable::instance().locate(hmenu, idItem, fuFlags);
    if (!p.menu) return static_cast<UINT>(-1);
    const MenuItem& it = p.menu->items[static_cast<std::size_t>(p.index)];
    // The high byte is the popup's item count, capped at 255, and the low byte is the item flags.
    // For a popup of 3 items with MF_POPUP|MF_GRAYED (0x10|0x01), the answer is 0x0311.
    if (it.is_popup()) {
        Menu* sub = find_menu(it.popup);
        UINT count = sub ? static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 0xFF)) : 0;
        return static_cast<UINT>((count << 8) | (it.flags & 0xFF));
    }
    return it.flags;
}

// Copies the raw text, '&' marks included, cut to cbMax-1 characters, and answers the count copied
// without the terminator. An unknown item also answers 0.
int GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cbMax, UINT fuFlags) {
    MenuTable::Place p = MenuTable::instance().locate(hmenu, idItem, fuFlags);
    if (!p.menu) return 0;
    const std::string& text = p.menu->items[static_cast<std::size_t>(p.index)].text;
    if (!lpsz || cbMax <= 0) return 0;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cbMax - 1));
    std::memcpy(lpsz, text.data(), n);
    lpsz[n] = '\0';
    return static_cast<int>(n);
}

BOOL CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT fuCheck) {
    // fuCheck serves twice: it says how to find the item and gives the new MF_CHECKED bit. The
    // answer is the previous bit, or -1 when the item is not found.
    MenuTable::Place p = MenuTable::instance().locate(hmenu, idCheckItem, fuCheck);
    if (!p.menu) return -1;
    MenuItem& it = p.menu->items[static_cast<std::size_t>(p.index)];
    BOOL previous = static_cast<BOOL>(it.flags & MF_CHECKED);
    it.flags = static_cast<UINT>((it.flags & ~MF_CHECKED) | (fuCheck & MF_CHECKED));
    return previous;
}

BOOL EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT fuEnable) {
    // Works like CheckMenuItem: it answers the previous grey and disabled bits, or -1 when the
    // item is not found.
    MenuTable::Place p = MenuTable::instance().locate(hmenu, idEnableItem, fuEnable);
    if (!p.menu) return -1;
    MenuItem& it = p.menu->items[static_cast<std::size_t>(p.index)];
    constexpr UINT kState = MF_GRAYED | MF_DISABLED;
    BOOL previous = static_cast<BOOL>(it.flags & kState);
    it.flags = static_cast<UINT>((it.flags & ~kState) | (fuEnable & kState));
    return previous;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU hmenu, UINT idHiliteItem, UINT fuHilite) {
    MenuTable::Place p = MenuTable::instance().locate(hmenu, idHiliteItem, fuHilite);
    if (!p.menu) return FALSE;
    MenuItem& it = p.menu->items[static_cast<std::size_t>(p.index)];
    it.flags = static_cast<UINT>((it.flags & ~MF_HILITE) | (fuHilite & MF_HILITE));
    // Only the window's own bar is redrawn here; a highlight set in any other menu shows when that
    // menu is next drawn.
    if (GetMenu(hwnd) == hmenu) DrawMenuBar(hwnd);
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    Window* w = find_window(hwnd);
    // Does nothing for an unknown window or one without a bar.
    if (!w || !has_menu_bar(*w)) return;
    redraw_menu_bar(*w);
}
