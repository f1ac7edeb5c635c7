// Measuring and drawing menu items, for the menu bar and for popups alike.
// Items are drawn in the system font: the mnemonic underlined, greyed items in
// the grey text colour, the highlighted item in the highlight colours, a check
// mark at the left of a checked popup item, and the text after a tab aligned
// to the right edge of a popup.
#pragma once

#include <functional>
#include <vector>

#include "platform/user/menus/menu.h"

#pragma GCC visibility push(default)

namespace user {

// The layout of a popup: its client size and one rectangle per item
// (client coordinates).
struct PopupLayout {
    int width = 0;
    int height = 0;
    std::vector<RECT> items;
};

// Lays `menu` out as a popup, measuring with `hdc`.
PopupLayout layout_popup(HDC hdc, const Menu& menu);
// Lays `menu` out as a bar inside `bar` (any coordinates): one rectangle per
// item, left to right, a bitmap item as wide as a caption button, and the
// items from the first MF_HELP one on against the right edge; items that do
// not fit get an empty rectangle.
std::vector<RECT> layout_bar(HDC hdc, const Menu& menu, const RECT& bar);

// Draws a bar item made with MF_BITMAP (the system menu box and buttons of a
// maximized child window, say) into `r`; installed by whoever makes such
// items. Without one, such items show the menu colour only.
using BitmapItemPainter = std::function<void(HDC, WORD bitmap, const RECT& r, bool highlighted)>;
void set_bitmap_item_painter(BitmapItemPainter painter);

// Draws one item into `r`: as a bar item (text centred) or a popup item.
void draw_item(HDC hdc, const MenuItem& item, const RECT& r, bool highlighted, bool in_bar);

}  // namespace user

#pragma GCC visibility pop
