// System menus: a copy per window, changed by the program, reverted, opened
// by Alt+Space, and their commands arriving as WM_SYSCOMMAND.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_test_window.h"

namespace menutest {
namespace {

using SystemMenu = MenuWindowTest;

std::vector<UINT> ids_of(HMENU m) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(m); ++i)
        ids.push_back(GetMenuItemID(m, i));
    return ids;
}

TEST_F(SystemMenu, EachWindowHasItsOwnCopyOfTheStandardMenu) {
    HWND w = make_window();
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_NE(sys, 0);
    EXPECT_EQ(GetSystemMenu(w, FALSE), sys);
    EXPECT_EQ(ids_of(sys), (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE,
                                              SC_MAXIMIZE, 0, SC_CLOSE, 0, SC_TASKLIST}));
    char text[32] = {};
    GetMenuString(sys, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Close\tAlt+F4");

    HWND other = CreateWindow("MenuTestWindow", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                              task_.instance(), nullptr);
    HMENU other_sys = GetSystemMenu(other, FALSE);
    EXPECT_NE(other_sys, sys);

    // Deleting Close from one window's copy leaves the others alone.
    EXPECT_TRUE(DeleteMenu(sys, SC_CLOSE, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(sys, SC_MOVE, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(GetMenuState(other_sys, SC_CLOSE, MF_BYCOMMAND), MF_ENABLED);

    // Reverting gives the standard menu back on the next request.
    GetSystemMenu(w, TRUE);
    HMENU fresh = GetSystemMenu(w, FALSE);
    EXPECT_NE(GetMenuState(fresh, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));

    // The copy goes with its window.
    DestroyWindow(other);
    EXPECT_EQ(GetMenuItemCount(other_sys), -1);
}

TEST_F(SystemMenu, AltSpaceOpensItWithoutTheDeletedCloseAndChoosesBySysCommand) {
    HWND w = make_window();
    DeleteMenu(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND);
    std::vector<std::string> shown;
    long selected = -2;
    on_menu_select = [&](WPARAM, LPARAM lp) {
        if (LOWORD(static_cast<DWORD>(lp)) == 0xFFFF) return;
        std::vector<HWND> p = popups();
        if (p.size() == 1) shown = items_of(p[0], &selected);
    };
    // Alt+Space, then M for Move; Enter ends the move by keyboard.
    chord(VK_MENU, VK_SPACE);
    tap('M');
    tap(VK_RETURN);
    pump();
    EXPECT_EQ(shown, (std::vector<std::string>{"Restore", "Move", "Size", "Minimize", "Maximize",
                                               "", "", "Switch To...\tCtrl+Esc"}));
    ASSERT_EQ(heard(WM_INITMENU).size(), 1u);
    EXPECT_EQ(heard(WM_INITMENU)[0].wp, GetSystemMenu(w, FALSE));
    ASSERT_EQ(heard(WM_INITMENUPOPUP).size(), 1u);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(heard(WM_INITMENUPOPUP)[0].lp)), 1);  // the system menu
    std::vector<Heard> sys = heard(WM_SYSCOMMAND);
    ASSERT_FALSE(sys.empty());
    EXPECT_EQ(sys.back().wp, SC_MOVE);
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(popups().empty());

    // A normal window's Restore is greyed, so typing R chooses nothing.
    log_.clear();
    chord(VK_MENU, VK_SPACE);
    tap('R');
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
    pump();
    EXPECT_EQ(GetMenuState(GetSystemMenu(w, FALSE), SC_RESTORE, MF_BYCOMMAND), MF_GRAYED);
    for (const Heard& h : heard(WM_SYSCOMMAND))
        EXPECT_NE(h.wp & 0xFFF0, SC_RESTORE);
    EXPECT_TRUE(popups().empty());
}

TEST_F(SystemMenu, DoubleClickOnTheBoxClosesUnlessCloseWasDeleted) {
    HWND w = make_window();
    RECT r;
    GetWindowRect(w, &r);
    int f = GetSystemMetrics(SM_CXFRAME);
    POINT box{r.left + f + 3, r.top + f + 3};
    auto closes = [&] {
        for (const Heard& h : heard(WM_SYSCOMMAND))
            if ((h.wp & 0xFFF0) == SC_CLOSE) return true;
        return false;
    };
    click(box);
    click(box);
    pump();
    EXPECT_TRUE(closes());
    EXPECT_TRUE(popups().empty());

    // A click elsewhere, so that the next click is a first click again.
    click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    pump();
    log_.clear();
    DeleteMenu(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND);
    click(box);
    click(box);
    pump();
    EXPECT_FALSE(closes());
    EXPECT_EQ(heard(WM_INITMENUPOPUP).size(), 1u);  // the first click opened the menu
    EXPECT_TRUE(popups().empty());
}

TEST_F(SystemMenu, AChildsSystemMenuOpensForAltMinusBelowItsBox) {
    HWND w = make_window();
    HWND kid =
        CreateWindow("MenuTestWindow", "Kid", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 10,
                     10, 150, 80, w, 0, task_.instance(), nullptr);
    ASSERT_NE(kid, 0);
    pump();
    RECT kid_rect;
    GetWindowRect(kid, &kid_rect);
    RECT popup_rect{};
    on_menu_select = [&](WPARAM, LPARAM) {
        std::vector<HWND> p = popups();
        if (p.size() == 1) GetWindowRect(p[0], &popup_rect);
    };
    tap(VK_ESCAPE);  // ends the menu once it is open
    tap(VK_ESCAPE);
    SendMessage(kid, WM_SYSCOMMAND, SC_KEYMENU, '-');
    pump();
    ASSERT_EQ(heard(WM_INITMENU).size(), 1u);
    EXPECT_EQ(heard(WM_INITMENU)[0].wp, GetSystemMenu(kid, FALSE));
    EXPECT_EQ(popup_rect.left, kid_rect.left + GetSystemMetrics(SM_CXBORDER));
    EXPECT_GT(popup_rect.top, kid_rect.top);
    EXPECT_TRUE(popups().empty());
}

}  // namespace
}  // namespace menutest
