// Measuring and drawing menu items, for the menu bar and for popups alike.
// Items are drawn in the system font: the mnemonic underlined, greyed items in
// the grey text colour, the highlighted item in the highlight colours, a check
// mark at the left of a checked popup item, and the text after a tab aligned
// to the right edge of a popup.
#pragma once

#include <vector>

#include "platform/user/menus/menu.h"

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
// item, left to right; items that do not fit get an empty rectangle.
std::vector<RECT> layout_bar(HDC hdc, const Menu& menu, const RECT& bar);

// Draws one item into `r`: as a bar item (text centred) or a popup item.
void draw_item(HDC hdc, const MenuItem& item, const RECT& r, bool highlighted, bool in_bar);

}  // namespace user
