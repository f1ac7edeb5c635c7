// A maximized child in its frame's menu bar: its system menu box at the left
// and its restore button at the right edge come and go with the maximized
// state; the box opens the child's system menu (also by Alt+minus) and the
// button restores the child.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mdi_fixture.h"
#include "platform/backend/screen.h"
#include "platform/user/frame.h"
#include "platform/user/menus/menu_bar.h"
#include "platform/user/robot_query.h"
#include "platform/user/window_table.h"
#include "support/reviewed_picture.h"

namespace {

using namespace mditest;

class FrameBar : public Mdi {
protected:
    // The frame's bar as a person reads it: item texts, "[box]" for the
    // system menu box, "[restore]" for the restore button.
    std::vector<std::string> bar() const {
        std::vector<std::string> out;
        HMENU m = GetMenu(frame_);
        for (int i = 0; i < GetMenuItemCount(m); ++i) {
            const UINT state = GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_BITMAP) {
                out.push_back(GetSubMenu(m, i) ? "[box]" : (state & MF_HELP) ? "[restore]" : "?");
                continue;
            }
            char t[64] = {};
            GetMenuString(m, static_cast<UINT>(i), t, sizeof t, MF_BYPOSITION);
            out.push_back(t);
        }
        return out;
    }
    // The centre of the frame's bar item at `index`, on the screen.
    POINT bar_item_centre(int index) const {
        user::Window* w = user::find_window(frame_);
        std::vector<RECT> r = user::bar_item_rects(*w);
        POINT o = user::window_origin(*w);
        const RECT& it = r.at(static_cast<std::size_t>(index));
        return {o.x + (it.left + it.right) / 2, o.y + (it.top + it.bottom) / 2};
    }
    static void click(POINT at) {
        auto& q = user::MessageQueue::instance();
        backend::InputEvent e;
        e.pt = at;
        e.kind = backend::InputEvent::Kind::MouseMove;
        q.push_input(e);
        e.kind = backend::InputEvent::Kind::ButtonDown;
        q.push_input(e);
        e.kind = backend::InputEvent::Kind::ButtonUp;
        q.push_input(e);
    }
    static void tap(UINT vk) { queue_chord({}, vk); }
    // The items of the one open popup menu.
    static std::vector<std::string> open_popup_items() {
        std::vector<std::string> items;
        for (HWND h : user::WindowTable::instance().top_level()) {
            char name[32] = {};
            GetClassName(h, name, sizeof name);
            if (std::string(name) != "MenuPopup" || !IsWindowVisible(h)) continue;
            user::RobotAnswer a;
            SendMessage(h, user::kRobotQuery, user::RobotQuery::Items,
                        reinterpret_cast<LPARAM>(&a));
            items = a.items;
        }
        return items;
    }
};

const std::vector<std::string> kChildSystemMenu = {
    "Restore",        "Move",     "Size",
    "Minimize",       "Maximize", "",
    "Close\tCtrl+F4", "",         "Next Window\tCtrl+F6"};

TEST_F(FrameBar, TheBoxAndRestoreButtonComeWithMaximizingAndGoWithRestoringAndDestroying) {
    const std::vector<std::string> plain = {"&Window"};
    const std::vector<std::string> merged = {"[box]", "&Window", "[restore]"};
    HWND a = create("A");
    EXPECT_EQ(bar(), plain);
    SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
    EXPECT_EQ(bar(), merged);
    EXPECT_EQ(GetSubMenu(GetMenu(frame_), 0), GetSystemMenu(a, FALSE));
    EXPECT_EQ(GetMenuItemID(GetMenu(frame_), 2), SC_RESTORE);

    // A new child takes the maximized state on, and the bar shows its menu.
    HWND b = create("B");
    EXPECT_EQ(bar(), merged);
    EXPECT_EQ(GetSubMenu(GetMenu(frame_), 0), GetSystemMenu(b, FALSE));
    SendMessage(g_client, WM_MDIRESTORE, b, 0);
    EXPECT_EQ(bar(), plain);

    // Another child that is not maximized becomes active.
    ShowWindow(a, SW_MINIMIZE);
    SendMessage(g_client, WM_MDIMAXIMIZE, b, 0);
    EXPECT_EQ(bar(), merged);
    SendMessage(g_client, WM_MDIACTIVATE, a, 0);
    EXPECT_EQ(active(), a);
    EXPECT_EQ(bar(), plain);

    // Destroyed while maximized: the child's menu leaves the bar unharmed.
    SendMessage(g_client, WM_MDIDESTROY, a, 0);
    SendMessage(g_client, WM_MDIMAXIMIZE, b, 0);
    EXPECT_EQ(bar(), merged);
    SendMessage(g_client, WM_MDIDESTROY, b, 0);
    EXPECT_EQ(bar(), plain);
    EXPECT_EQ(frame_title(), "Query Editor");
}

TEST_F(FrameBar, AClickOnTheRestoreButtonRestoresTheChild) {
    HWND a = create("A", WS_MAXIMIZE);
    ASSERT_EQ(bar().size(), 3u);
    click(bar_item_centre(2));
    pump();
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(bar(), std::vector<std::string>{"&Window"});
    EXPECT_EQ(frame_title(), "Query Editor");
}

TEST_F(FrameBar, AltMinusOpensTheActiveChildsSystemMenuMaximizedOrNot) {
    for (bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        HWND a = create("A", maximized ? WS_MAXIMIZE : 0);
        std::vector<std::string> shown;
        HWND heard_by = 0;
        g_on_menu_select = [&](HWND hwnd) {
            if (shown.empty()) shown = open_popup_items();
            heard_by = hwnd;
        };
        queue_chord({VK_MENU}, VK_OEM_MINUS);
        tap(VK_ESCAPE);
        tap(VK_ESCAPE);
        pump();
        EXPECT_EQ(shown, kChildSystemMenu);
        // Maximized, the frame's menu loop runs it from the bar.
        EXPECT_EQ(heard_by, maximized ? frame_ : a);
        EXPECT_TRUE(open_popup_items().empty());
        EXPECT_TRUE(IsWindow(a));
        EXPECT_EQ(IsZoomed(a) != 0, maximized);

        // Choosing Close closes the child.
        queue_chord({VK_MENU}, VK_OEM_MINUS);
        tap('C');
        pump();
        EXPECT_FALSE(IsWindow(a));
        g_on_menu_select = nullptr;
    }
}

TEST_F(FrameBar, AClickOnTheBoxOpensTheSystemMenuWhoseCloseClosesTheChild) {
    HWND a = create("A", WS_MAXIMIZE);
    std::vector<std::string> shown;
    g_on_menu_select = [&](HWND) {
        if (shown.empty()) shown = open_popup_items();
    };
    click(bar_item_centre(0));
    tap(VK_DOWN);
    tap('C');
    pump();
    EXPECT_EQ(shown, kChildSystemMenu);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(bar(), std::vector<std::string>{"&Window"});
}

TEST_F(FrameBar, AltAloneLightsTheProgramsFirstMenuAndLeftReachesTheBox) {
    HWND a = create("A", WS_MAXIMIZE);
    std::vector<std::vector<std::string>> shown;
    g_on_menu_select = [&](HWND) {
        std::vector<std::string> items = open_popup_items();
        if (!items.empty() && (shown.empty() || shown.back() != items)) shown.push_back(items);
    };
    tap(VK_MENU);
    tap(VK_DOWN);
    tap(VK_LEFT);
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
    pump();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"Tile", "", "1 A"}));
    EXPECT_EQ(shown[1], kChildSystemMenu);
    EXPECT_TRUE(IsZoomed(a));
}

TEST_F(FrameBar, AFrameWithAMaximizedChildLooksRight) {
    create("C:\\QUERY.SQL", WS_MAXIMIZE);
    pump();
    RECT r;
    GetWindowRect(frame_, &r);
    gdi::Surface actual = backend::screen().capture({r.left, r.top, r.right, r.top + 80});
    std::string problem =
        test::compare_with_reviewed(actual, "tests/user/mdi/golden/maximized_child");
    EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace
