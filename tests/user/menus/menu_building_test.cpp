// Menus built by code and from a resource, and the answers of the functions
// that ask and change them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "menu_test_window.h"

namespace menutest {
namespace {

using MenuBuilding = MenuWindowTest;

// The buffer is zeroed first, so an item that GetMenuString does not find comes back as an empty
// string, and any text longer than 63 characters is cut short.
std::string text_of(HMENU menu, UINT item, UINT flags) {
    char buf[64] = {};
    GetMenuString(menu, item, buf, sizeof buf, flags);
    return buf;
}

// "TestMenu" as these checks read it has four bar items: popups at positions 0 and 1, and a plain
// command 70 at position 3.
TEST_F(MenuBuilding, ResourceMenuHasItsPopupsItemsAndStates) {
    HMENU bar = LoadMenu(task_.instance(), "TestMenu");
    ASSERT_NE(bar, 0);
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    HMENU file = GetSubMenu(bar, 0);
    HMENU edit = GetSubMenu(bar, 1);
    ASSERT_NE(file, 0);
    ASSERT_NE(edit, 0);
    EXPECT_EQ(GetSubMenu(bar, 3), 0);  // a plain bar item
    EXPECT_EQ(GetMenuItemID(bar, 3), 70);
    // GetMenuItemID answers -1 for a popup and 0 for a separator, so the id alone tells the three
    // kinds of item apart.
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a popup
    EXPECT_EQ(GetMenuItemID(file, 2), 0);                     // a separator
    EXPECT_EQ(text_of(bar, 0, MF_BYPOSITION), "&File");
    // A lookup by command searches the popups under the menu too, so commands 65 and 40 are found
    // through the bar.
    EXPECT_EQ(text_of(bar, 65, MF_BYCOMMAND), "E&xecute\tCtrl+X");  // found in a popup
    EXPECT_EQ(text_of(bar, 40, MF_BYCOMMAND), "&Deep");             // two levels down
    // GetMenuState answers only the state bits: command 23 comes checked from the resource.
    EXPECT_EQ(GetMenuState(bar, 23, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
    // A popup answers its item count in the high byte.
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), (6 << 8) | MF_POPUP);
    // An absent command answers -1 rather than 0, because 0 is MF_ENABLED, the state of an
    // ordinary item.
    EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), static_cast<UINT>(-1));
    // An unknown resource name gives a null handle and nothing else.
    EXPECT_EQ(LoadMenu(task_.instance(), "NoSuchMenu"), 0);
    EXPECT_TRUE(DestroyMenu(bar));
    // The popups went with it.
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_EQ(GetMenuItemCount(edit), -1);
    // Once destroyed, the handle is no longer a menu, so a second destroy fails.
    EXPECT_FALSE(DestroyMenu(bar));
}

// Each step's call returns the item's state before it, and the state afterwards is read by command
// through the bar. The steps share one menu and run in order, so each row's answer is the state
// the row before it left.
TEST_F(MenuBuilding, CheckAndEnableAnswerThePreviousState) {
    HMENU bar = LoadMenu(task_.instance(), "TestMenu");
    HMENU edit = GetSubMenu(bar, 1);
    struct Step {
        const char* what;
        // Holds either CheckMenuItem or EnableMenuItem, which share this signature.
        BOOL (*call)(HMENU, UINT, UINT);
        HMENU menu;
        UINT item;
        UINT flags;
        BOOL answer;
        UINT state_after;  // of command 18 or 23, by command
        // The same item named by its id, because the row may name it by position: Edit position 2
        // is Cut (18) and position 4 is Word Wrap (23).
        UINT command;
    } const steps[] = {
        {"check a checked item", CheckMenuItem, bar, 23, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED,
         MF_CHECKED, 23},
        {"uncheck it", CheckMenuItem, bar, 23, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, 0, 23},
        {"uncheck again", CheckMenuItem, bar, 23, MF_BYCOMMAND | MF_UNCHECKED, MF_UNCHECKED, 0, 23},
        {"grey by command through the bar", EnableMenuItem, bar, 18, MF_BYCOMMAND | MF_GRAYED,
         MF_ENABLED, MF_GRAYED, 18},
        {"grey again", EnableMenuItem, bar, 18, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED, MF_GRAYED, 18},
        {"disable by position", EnableMenuItem, edit, 2, MF_BYPOSITION | MF_DISABLED, MF_GRAYED,
         MF_DISABLED, 18},
        {"enable", EnableMenuItem, edit, 2, MF_BYPOSITION | MF_ENABLED, MF_DISABLED, MF_ENABLED,
         18},
        {"check by position", CheckMenuItem, edit, 4, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED,
         MF_CHECKED, 23},
        {"an absent command", EnableMenuItem, bar, 99, MF_BYCOMMAND | MF_GRAYED, -1, MF_CHECKED,
         23},
        {"a position past the end", CheckMenuItem, edit, 6, MF_BYPOSITION | MF_CHECKED, -1,
         MF_CHECKED, 23},
    };
    // Traced: "grey again" answers MF_GRAYED, the state the row before left. "disable by position"
    // then answers MF_GRAYED and leaves MF_DISABLED, because the new enable flags replace the old
    // ones. The absent and past-the-end rows answer -1 and leave 23 checked, as "check by
    // position" left it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.call(s.menu, s.item, s.flags), s.answer);
        EXPECT_EQ(GetMenuState(bar, s.command, MF_BYCOMMAND), s.state_after);
    }
    // The Edit popup belongs to the bar, so destroying the bar frees it too.
    DestroyMenu(bar);
}

// Builds a bar and a popup by hand, then checks where inserts land, that ModifyMenu replaces
// flags, and how RemoveMenu and DeleteMenu treat a popup.
TEST_F(MenuBuilding, InsertModifyDeleteAndRemove) {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 10, "&Ten"));
    ASSERT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(popup, MF_STRING | MF_GRAYED, 30, "&Thirty"));
    // With MF_POPUP the third argument is a popup handle rather than a command id, so a handle
    // that is no menu is refused.
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7777, "&Bad"));  // no such popup

    // Before the item with command 30, found through the bar.
    EXPECT_TRUE(InsertMenu(bar, 30, MF_BYCOMMAND | MF_STRING, 20, "T&wenty"));
    // Past the end by position appends.
    EXPECT_TRUE(InsertMenu(popup, 0xFFFF, MF_BYPOSITION | MF_STRING, 40, "&Forty"));
    // Position 0 puts the new item before all the others.
    EXPECT_TRUE(InsertMenu(popup, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 5, "&Five"));
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
        ids.push_back(GetMenuItemID(popup, i));
    // Traced: 10, separator, 30; then 20 before 30; then 40 at the end; then 5 at the front.
    EXPECT_EQ(ids, (std::vector<UINT>{5, 10, 0, 20, 30, 40}));
    EXPECT_EQ(GetMenuState(popup, 5, MF_BYCOMMAND), MF_CHECKED);

    // Found through the bar, 30 in the popup becomes 31 at the same position (4), and the flags
    // given here replace the MF_GRAYED it was appended with.
    EXPECT_TRUE(ModifyMenu(bar, 30, MF_BYCOMMAND | MF_STRING, 31, "Thirty-&one"));
    EXPECT_EQ(GetMenuState(popup, 31, MF_BYCOMMAND), MF_ENABLED);  // the new flags replace the old
    EXPECT_EQ(text_of(popup, 4, MF_BYPOSITION), "Thirty-&one");
    EXPECT_EQ(GetMenuState(popup, 30, MF_BYCOMMAND), static_cast<UINT>(-1));

    // The first delete by command takes 10 out, the second finds nothing, and the count drops from
    // 6 to 5.
    EXPECT_TRUE(DeleteMenu(bar, 10, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(bar, 10, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(popup), 5);

    // RemoveMenu keeps the popup alive; DeleteMenu destroys it.
    EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    EXPECT_EQ(GetMenuItemCount(popup), 5);
    // The same handle can be appended again because RemoveMenu left it alive; DeleteMenu then
    // destroys it along with the item.
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(popup), -1);
    DestroyMenu(bar);
}

TEST_F(MenuBuilding, TemplateInMemory) {
    // Version, header size; a popup "&A" holding item 3 "&B"; a last item 4 "C".
    const std::uint8_t bytes[] = {0,        0, 0,   0,                 //
                                  MF_POPUP, 0, '&', 'A', 0,            //
                                  MF_END,   0, 3,   0,   '&', 'B', 0,  //
                                  MF_END,   0, 4,   0,   'C', 0};
    // The menu built from the bytes owns the popup made for "&A", so the one DestroyMenu at the
    // end frees both.
    HMENU m = LoadMenuIndirect(bytes);
    ASSERT_NE(m, 0);
    EXPECT_EQ(GetMenuItemCount(m), 2);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(m, 0), 0), 3);
    EXPECT_EQ(GetMenuItemID(m, 1), 4);
    DestroyMenu(m);
}

// make_window gives the window "TestMenu" as its bar. Taking the bar away grows the client area
// downward by exactly one menu bar height, and putting it back restores the old size.
TEST_F(MenuBuilding, WindowMenuBarComesAndGoes) {
    HWND w = make_window();
    HMENU bar = GetMenu(w);
    ASSERT_NE(bar, 0);
    RECT with_bar;
    GetClientRect(w, &with_bar);
    EXPECT_TRUE(SetMenu(w, 0));
    RECT without;
    GetClientRect(w, &without);
    // The client rectangle always starts at 0,0, so the change shows only in its bottom edge.
    EXPECT_EQ(without.bottom - with_bar.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(GetMenu(w), 0);
    EXPECT_EQ(GetMenuItemCount(bar), 4);  // not destroyed by SetMenu
    EXPECT_TRUE(SetMenu(w, bar));
    GetClientRect(w, &without);
    // Setting the same bar again shrinks the client area back to what it was at the start.
    EXPECT_EQ(without.bottom, with_bar.bottom);
    DestroyWindow(w);
    EXPECT_EQ(GetMenuItemCount(bar), -1);  // the window's bar went with it
}

}  // namespace
}  // namespace menutest
