// The maximized child's place in its frame's menu bar: its system menu box at
// the left and its restore button at the right edge, both bitmap items.
// Choosing from that system menu, or the restore button, reaches the frame
// as WM_COMMAND with the SC_* command, which DefFrameProc hands to the child.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/chrome.h"
#include "platform/user/mdi/mdi_client.h"
#include "platform/user/menus/menu_painter.h"
#include "platform/user/menus/menu_table.h"
#include "platform/user/window_table.h"
#include "win/gdi.h"

namespace user::mdi {

namespace {

// The bitmaps the two items name (the system's own box and button bitmaps).
constexpr WORD kSystemBoxBitmap = 32754;
constexpr WORD kRestoreBitmap = 32747;

// Draws one of the two items into `r`; a highlighted one shows inverted.
void paint_item(HDC hdc, WORD bitmap, const RECT& r, bool highlighted) {
    gdi::ChromeColors colors;
    colors.face = GetSysColor(COLOR_BTNFACE);
    colors.frame = GetSysColor(COLOR_WINDOWFRAME);
    colors.highlight = RGB(255, 255, 255);
    if (bitmap == kSystemBoxBitmap) {
        // A document window's box: a short bar across the middle.
        gdi::draw_system_box(hdc, r, std::max(3, (r.right - r.left) / 4), colors);
    } else if (bitmap == kRestoreBitmap) {
        gdi::draw_size_button(hdc, r, gdi::SizeButton::restore, colors, RGB(0, 0, 0));
    } else {
        return;
    }
    if (highlighted) {
        RECT lit = r;
        InvertRect(hdc, &lit);
    }
}

// Takes out of `menu` the items put there for `system` (the system menu item
// anywhere, the restore button from the right-hand group). Answers whether
// anything went.
bool take_items(HMENU menu, HMENU system) {
    Menu* m = find_menu(menu);
    if (!m) return false;
    const std::size_t before = m->items.size();
    std::erase_if(m->items, [&](const MenuItem& it) {
        if (!(it.flags & MF_BITMAP)) return false;
        if (it.is_popup()) return it.popup == system && it.bitmap == kSystemBoxBitmap;
        return (it.flags & MF_HELP) && it.id == SC_RESTORE && it.bitmap == kRestoreBitmap;
    });
    return m->items.size() != before;
}

// The bar is drawn with the frame's next paint: a child that is created,
// maximized and activated changes it more than once on the way.
void redraw_bar(HWND frame) {
    Window* w = find_window(frame);
    if (w && w->visible()) w->frame_dirty = true;
}

}  // namespace

void take_frame_bar_items(ClientState& s, HWND child) {
    if (!s.bar_child || s.bar_child != child) return;
    const bool changed = take_items(s.bar_menu, s.bar_system);
    s.bar_child = 0;
    s.bar_menu = 0;
    s.bar_system = 0;
    if (changed) redraw_bar(GetParent(s.client));
}

void update_frame_bar(ClientState& s) {
    const HWND frame = GetParent(s.client);
    const HMENU bar = frame ? GetMenu(frame) : HMENU{0};
    HWND want = 0;
    if (s.active && s.maximized && IsWindow(s.active) && IsZoomed(s.active) && bar &&
        (GetWindowLong(s.active, GWL_STYLE) & WS_SYSMENU))
        want = s.active;
    const HMENU system = want ? GetSystemMenu(want, FALSE) : HMENU{0};
    if (want && !system) want = 0;
    if (want == s.bar_child && bar == s.bar_menu && system == s.bar_system) return;
    bool changed = false;
    if (s.bar_child) {
        changed = take_items(s.bar_menu, s.bar_system);
        s.bar_child = 0;
        s.bar_menu = 0;
        s.bar_system = 0;
    }
    if (want) {
        InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, system,
                   reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(kSystemBoxBitmap)));
        AppendMenu(bar, MF_BITMAP | MF_HELP, SC_RESTORE,
                   reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(kRestoreBitmap)));
        s.bar_child = want;
        s.bar_menu = bar;
        s.bar_system = system;
        changed = true;
    }
    if (changed) redraw_bar(frame);
}

void install_frame_bar_painter() {
    set_bitmap_item_painter(paint_item);
}

bool open_child_system_menu(ClientState& s) {
    const HWND child = s.active;
    if (!child || !IsWindow(child) || !IsWindowEnabled(child)) return false;
    if (s.bar_child == child) {
        // The box is in the frame's bar: the frame's menu loop starts there.
        DefWindowProc(GetParent(s.client), WM_SYSCOMMAND, SC_KEYMENU, '-');
        return true;
    }
    SendMessage(child, WM_SYSCOMMAND, SC_KEYMENU, '-');
    return true;
}

}  // namespace user::mdi
