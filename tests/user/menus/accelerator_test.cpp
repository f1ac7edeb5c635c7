// Accelerator keys: which keys match which entries, WM_INITMENU before a key
// becomes a menu item's command, and the key of a greyed item dropped.
#include <gtest/gtest.h>

#include <vector>

#include "menu_test_window.h"

namespace menutest {
namespace {

using Accelerators = MenuWindowTest;

TEST_F(Accelerators, KeysMatchTheirEntriesWithTheExactModifiers) {
    ASSERT_NE(accel_, 0);
    make_window();
    struct Case {
        const char* keys;
        std::vector<UINT> modifiers;
        UINT vk;
        std::vector<WPARAM> commands;
    } const cases[] = {
        {"Ctrl+X as the character 24", {VK_CONTROL}, 'X', {65}},
        {"X alone", {}, 'X', {}},
        {"Alt+Backspace", {VK_MENU}, VK_BACK, {17}},
        {"Backspace alone", {}, VK_BACK, {}},
        {"Shift+Delete", {VK_SHIFT}, VK_DELETE, {21}},
        {"Ctrl+Insert", {VK_CONTROL}, VK_INSERT, {19}},
        {"Shift+Insert", {VK_SHIFT}, VK_INSERT, {20}},
        {"Insert alone", {}, VK_INSERT, {}},
        {"Ctrl+Shift+Insert", {VK_CONTROL, VK_SHIFT}, VK_INSERT, {}},
        {"F5", {}, VK_F5, {24}},
        {"Shift+F5", {VK_SHIFT}, VK_F5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        log_.clear();
        for (UINT m : c.modifiers)
            key_down(m);
        tap(c.vk);
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it)
            key_up(*it);
        pump();
        EXPECT_EQ(commands(), c.commands);
    }
}

TEST_F(Accelerators, MenuItemKeysInitTheMenuFirstAndOtherKeysDoNot) {
    make_window();
    HMENU bar = GetMenu(hwnd_);
    std::vector<UINT> state_seen;
    on_init_menu = [&](HMENU m) { state_seen.push_back(GetMenuState(m, 65, MF_BYCOMMAND)); };

    chord(VK_CONTROL, 'X');
    pump();
    // WM_INITMENU with the bar, WM_INITMENUPOPUP with the holding popup, then the command.
    EXPECT_EQ(order(), (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
    EXPECT_EQ(heard(WM_INITMENU)[0].wp, bar);
    EXPECT_EQ(heard(WM_INITMENUPOPUP)[0].wp, GetSubMenu(bar, 2));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(heard(WM_INITMENUPOPUP)[0].lp)), 2);
    EXPECT_EQ(heard(WM_COMMAND)[0].wp, 65);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(heard(WM_COMMAND)[0].lp)), 1);

    // F5 is no menu item: the command comes straight, marked as a key's.
    log_.clear();
    tap(VK_F5);
    pump();
    EXPECT_EQ(order(), (std::vector<UINT>{WM_COMMAND}));
    EXPECT_EQ(HIWORD(static_cast<DWORD>(heard(WM_COMMAND)[0].lp)), 1);
    EXPECT_EQ(state_seen.size(), 1u);
}

TEST_F(Accelerators, KeyOfAGreyedItemIsEatenWithoutCommand) {
    make_window();
    // The window greys Execute whenever its menu is initialised, as a program
    // whose server is busy would.
    on_init_menu = [&](HMENU m) { EnableMenuItem(m, 65, MF_BYCOMMAND | MF_GRAYED); };
    std::vector<WPARAM> chars;
    chord(VK_CONTROL, 'X');
    pump();
    EXPECT_EQ(heard(WM_INITMENU).size(), 1u);
    EXPECT_TRUE(commands().empty());

    // It was eaten: TranslateAccelerator answered non-zero for the character.
    MSG msg{hwnd_, WM_CHAR, 24, 1, 0, {0, 0}};
    EXPECT_NE(TranslateAccelerator(hwnd_, accel_, &msg), 0);
    EXPECT_TRUE(commands().empty());

    // Enabled again in WM_INITMENU: the same key gives the command.
    on_init_menu = [&](HMENU m) { EnableMenuItem(m, 65, MF_BYCOMMAND | MF_ENABLED); };
    chord(VK_CONTROL, 'X');
    pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{65}));
}

TEST_F(Accelerators, NoCommandForADisabledOrMinimizedWindow) {
    make_window();
    MSG msg{hwnd_, WM_CHAR, 24, 1, 0, {0, 0}};
    EnableWindow(hwnd_, FALSE);
    EXPECT_NE(TranslateAccelerator(hwnd_, accel_, &msg), 0);
    EnableWindow(hwnd_, TRUE);
    ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
    EXPECT_NE(TranslateAccelerator(hwnd_, accel_, &msg), 0);
    pump();
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(heard(WM_INITMENU).empty());
    // A key that is no menu item still works for a minimized window.
    MSG f5{hwnd_, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
    EXPECT_NE(TranslateAccelerator(hwnd_, accel_, &f5), 0);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{24}));
}

}  // namespace
}  // namespace menutest
