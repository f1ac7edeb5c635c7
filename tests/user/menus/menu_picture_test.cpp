// What a menu bar and an open popup look like, compared with
// a reviewed picture under golden/.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menu_test_window.h"
#include "platform/backend/screen.h"
#include "platform/user/frame.h"
#include "platform/user/menus/menu_bar.h"
#include "platform/user/menus/menu_painter.h"
#include "platform/user/window_table.h"
#include "support/reviewed_picture.h"

namespace menutest {
namespace {

using MenuPicture = MenuWindowTest;

// Compares `actual` with the reviewed picture golden/`name`.png.
void expect_matches_golden(const gdi::Surface& actual, const std::string& name) {
    std::string problem = test::compare_with_reviewed(actual, "tests/user/menus/golden/" + name);
    EXPECT_TRUE(problem.empty()) << problem;
}

TEST_F(MenuPicture, BarWithTheEditPopupOpen) {
    make_window();
    RECT r;
    GetWindowRect(hwnd_, &r);
    // Cut is greyed; Word Wrap carries its check mark from the resource.
    on_init_menu = [](HMENU m) { EnableMenuItem(m, 18, MF_BYCOMMAND | MF_GRAYED); };
    std::optional<gdi::Surface> picture;
    on_menu_select = [&](WPARAM id, LPARAM) {
        if (id == 19 && !picture)
            picture = backend::screen().capture({r.left, r.top, r.right, r.bottom});
    };
    // Alt+E opens Edit with Undo selected; Down, Down selects Copy (over greyed Cut).
    chord(VK_MENU, 'E');
    tap(VK_DOWN);
    tap(VK_DOWN);
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
    pump();
    ASSERT_TRUE(picture.has_value());
    expect_matches_golden(*picture, "edit_popup");
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuPicture, SystemBoxSelectedFromTheBar) {
    make_window();
    RECT r;
    GetWindowRect(hwnd_, &r);
    HMENU sys = GetSystemMenu(hwnd_, FALSE);
    std::optional<gdi::Surface> picture;
    on_menu_select = [&](WPARAM id, LPARAM) {
        if (id == sys && !picture)
            picture = backend::screen().capture({r.left, r.top, r.right, r.top + 48});
    };
    // F10 selects File; Left moves to the system menu box.
    tap(VK_F10);
    tap(VK_LEFT);
    tap(VK_ESCAPE);
    pump();
    ASSERT_TRUE(picture.has_value());
    expect_matches_golden(*picture, "system_box");
}

TEST_F(MenuPicture, HelpItemsStandRightAndBitmapItemsAreDrawnByTheirPainter) {
    make_window(WS_OVERLAPPEDWINDOW, false);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_BITMAP, 0xF001, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(7)));
    AppendMenu(bar, MF_STRING, 1, "&Left");
    AppendMenu(bar, MF_STRING | MF_HELP, 2, "&Help");
    AppendMenu(bar, MF_STRING, 3, "&Last");
    std::vector<WORD> painted;
    user::set_bitmap_item_painter(
        [&](HDC, WORD bitmap, const RECT&, bool) { painted.push_back(bitmap); });
    SetMenu(hwnd_, bar);
    DrawMenuBar(hwnd_);
    user::set_bitmap_item_painter(nullptr);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), 7);

    user::Window* w = user::find_window(hwnd_);
    RECT area = user::menu_bar_rect(*w);
    std::vector<RECT> r = user::bar_item_rects(*w);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].left, area.left);
    EXPECT_EQ(r[0].right - r[0].left, GetSystemMetrics(SM_CXSIZE));
    EXPECT_EQ(r[1].left, r[0].right);
    EXPECT_EQ(r[3].right, area.right);  // Help and the items after it, against the right edge
    EXPECT_EQ(r[2].right, r[3].left);
    EXPECT_GT(r[2].left, r[1].right);
}

}  // namespace
}  // namespace menutest
