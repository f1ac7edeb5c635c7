// The MDI client as a program sees it: children made and destroyed, who hears
// the activation first, the window menu, the merged title of a maximized
// child, the keys Ctrl+F4 and Ctrl+F6, and the arrangements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mdi_fixture.h"

namespace {

using namespace mditest;

// Creating a activates it, and creating b first deactivates a and then activates b, which gives
// three notices.
TEST_F(Mdi, TheChildLosingActivationHearsItFirstAlsoWhenItIsDestroyed) {
    HWND a = create("A");
    HWND b = create("B");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(active(), b);
    ASSERT_EQ(heard_.size(), 3u);
    EXPECT_EQ(heard_[0].child, a);
    EXPECT_TRUE(heard_[0].active);
    EXPECT_EQ(heard_[1].child, a);
    EXPECT_FALSE(heard_[1].active);
    EXPECT_EQ(heard_[2].child, b);
    EXPECT_TRUE(heard_[2].active);
    // b is the second child, so its id is the first child id, 208, plus one.
    EXPECT_EQ(GetWindowWord(b, GWW_ID), 209);

    heard_.clear();
    // When the active child is destroyed, it hears its deactivation before a is activated.
    SendMessage(g_client, WM_MDIDESTROY, b, 0);
    EXPECT_FALSE(IsWindow(b));
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_EQ(heard_[0].child, b);
    EXPECT_FALSE(heard_[0].active);
    EXPECT_EQ(heard_[1].child, a);
    EXPECT_TRUE(heard_[1].active);
    EXPECT_EQ(active(), a);

    heard_.clear();
    // WM_CLOSE, handled by DefMDIChildProc, destroys the last child; that child hears one
    // deactivation, and no child is left active.
    SendMessage(a, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(a));
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_FALSE(heard_[0].active);
    EXPECT_EQ(active(), 0);
}

TEST_F(Mdi, TheWindowMenuListsTheChildrenWithACheckAtTheActiveOne) {
    HWND a = create("C:\\A.SQL");
    create("C:\\B.SQL");
    EXPECT_EQ(entries(), (std::vector<std::string>{"&1 C:\\A.SQL", "&2 C:\\B.SQL *"}));
    // The client adds a separator after Tile, before the child entries.
    EXPECT_EQ(GetMenuItemCount(window_menu_), 4);  // Tile, separator, two children

    // DefFrameProc handles a window-menu id sent to the frame by activating the child with that
    // id, and 208 is a.
    SendMessage(frame_, WM_COMMAND, 208, 0);
    EXPECT_EQ(active(), a);
    EXPECT_EQ(entries(), (std::vector<std::string>{"&1 C:\\A.SQL *", "&2 C:\\B.SQL"}));

    SendMessage(g_client, WM_MDIDESTROY, a, 0);
    // Once a is gone, B is renumbered as &1.
    EXPECT_EQ(entries(), (std::vector<std::string>{"&1 C:\\B.SQL *"}));
    SendMessage(g_client, WM_MDIDESTROY, active(), 0);
    // With the last child gone, its separator goes too, leaving only Tile.
    EXPECT_EQ(GetMenuItemCount(window_menu_), 1);
}

TEST_F(Mdi, AMaximizedChildMergesItsTitleIntoTheFramesAndHandsItsStateOn) {
    HWND a = create("C:\\QUERY.SQL", WS_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(frame_title(), "Query Editor - [C:\\QUERY.SQL]");
    // The high word of WM_MDIGETACTIVE is 1 because the active child is maximized.
    EXPECT_EQ(HIWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)), 1);
    RECT client;
    GetClientRect(a, &client);
    RECT area;
    GetClientRect(g_client, &area);
    // When maximized, the child's client area is as large as the client window's whole area.
    EXPECT_EQ(client.right, area.right);
    EXPECT_EQ(client.bottom, area.bottom);

    // A child created while the active one is maximized is itself maximized, and the child before
    // it is restored.
    HWND b = create("UNTITLED");
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(frame_title(), "Query Editor - [UNTITLED]");

    SendMessage(g_client, WM_MDIRESTORE, b, 0);
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(frame_title(), "Query Editor");
    SendMessage(g_client, WM_MDIMAXIMIZE, b, 0);
    EXPECT_EQ(frame_title(), "Query Editor - [UNTITLED]");
    SendMessage(g_client, WM_MDIDESTROY, b, 0);
    SendMessage(g_client, WM_MDIDESTROY, a, 0);
    // With no child left, the frame's title loses its bracketed part.
    EXPECT_EQ(frame_title(), "Query Editor");
}

TEST_F(Mdi, CtrlF6GoesToTheNextChildAndCtrlF4ClosesTheActiveOne) {
    HWND a = create("A");
    HWND b = create("B");
    HWND c = create("C");
    // Starting from c, created last, Ctrl+F6 goes to b and then to a; with Shift added it goes
    // back to b.
    chord({VK_CONTROL}, VK_F6);
    EXPECT_EQ(active(), b);
    chord({VK_CONTROL}, VK_F6);
    EXPECT_EQ(active(), a);
    chord({VK_CONTROL, VK_SHIFT}, VK_F6);
    EXPECT_EQ(active(), b);
    // Ctrl+F4 destroys only the active child, b.
    chord({VK_CONTROL}, VK_F4);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_TRUE(IsWindow(a));
    EXPECT_TRUE(IsWindow(c));
}

TEST_F(Mdi, TileCascadeAndIconsAtTheBottom) {
    HWND a = create("A");
    HWND b = create("B");
    SendMessage(g_client, WM_MDITILE, 0, 0);
    RECT ra, rb, area;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    GetClientRect(g_client, &area);
    // Two tiled children sit side by side without overlap, and their widths add up to the client's
    // width.
    EXPECT_TRUE(ra.right <= rb.left || rb.right <= ra.left) << "tiles side by side";
    EXPECT_EQ((ra.right - ra.left) + (rb.right - rb.left), area.right);

    SendMessage(g_client, WM_MDICASCADE, 0, 0);
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_GT(rb.top, ra.top) << "the active child is the one furthest in";
    EXPECT_GT(rb.left, ra.left);

    ShowWindow(a, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(a));
    POINT p{0, 0};
    ClientToScreen(g_client, &p);
    GetWindowRect(a, &ra);
    // The icon's top lies in the lower half of the client area.
    EXPECT_GT(ra.top - p.y, area.bottom / 2) << "the icon lies at the bottom";
    SendMessage(g_client, WM_MDIICONARRANGE, 0, 0);
    EXPECT_TRUE(IsIconic(a));
}

TEST_F(Mdi, AnIconHasATitleWindowItOwnsThatGoesWithIt) {
    HWND a = create("C:\\A.SQL");
    create("C:\\B.SQL");
    ShowWindow(a, SW_MINIMIZE);
    std::vector<HWND> owned;
    // The icon's title is found as the one child of the client that has an owner.
    for (HWND h = GetWindow(g_client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (GetWindow(h, GW_OWNER) != 0) owned.push_back(h);
    ASSERT_EQ(owned.size(), 1u);
    const HWND title = owned[0];
    EXPECT_EQ(GetWindow(title, GW_OWNER), a);
    RECT icon, under;
    GetWindowRect(a, &icon);
    GetWindowRect(title, &under);
    EXPECT_GE(under.top, icon.bottom) << "the title lies under the icon";

    // Restoring a destroys its title window.
    ShowWindow(a, SW_RESTORE);
    EXPECT_FALSE(IsWindow(title)) << "an open child has no icon title";
    ShowWindow(a, SW_MINIMIZE);
    // Destroying a while it is an icon must take its new title window with it, leaving no owned
    // windows among the client's children.
    SendMessage(g_client, WM_MDIDESTROY, a, 0);
    for (HWND h = GetWindow(g_client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        EXPECT_EQ(GetWindow(h, GW_OWNER), 0) << "the title went with its child";
}

}  // namespace
