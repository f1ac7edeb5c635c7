// The list box: its messages, sorting, keyboard and mouse, notifications and
// its own scroll bar.
#include <algorithm>
#include <string>

#include "control_harness.h"
#include "support/hang_guard.h"

namespace {

using test::ControlHarness;
using Items = std::vector<std::string>;

// Helpers that build a list box with id 5 and read its items and selection.
class ListBox : public ControlHarness {
protected:
    // A list box that shows `rows` whole items of its font.
    HWND list(DWORD style, int rows = 6) {
        // Adds one item only to measure its height with LB_GETITEMRECT, empties the list, then
        // resizes it to rows item heights plus 2 pixels. For example, 5 rows of 16-pixel items
        // give a height of 82.
        HWND lb = control("listbox", "", style | WS_BORDER, 10, 10, 150, 200, 5);
        add(lb, "x");
        RECT r{};
        // The RECT's address travels through send's string parameter and arrives as the LPARAM.
        EXPECT_NE(send(lb, LB_GETITEMRECT, 0, reinterpret_cast<const char*>(&r)), LB_ERR);
        send(lb, LB_RESETCONTENT, 0);
        MoveWindow(lb, 10, 10, 150, rows * (r.bottom - r.top) + 2, TRUE);
        robot_->wait_idle();
        return lb;
    }
    LRESULT add(HWND lb, const char* s) {
        return SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    // wp is an int so that tests can pass -1, which the search and insert messages take as "from
    // the start" or "at the end".
    LRESULT send(HWND lb, UINT m, int wp, const char* s = nullptr) {
        return SendMessage(lb, m, static_cast<WPARAM>(wp), reinterpret_cast<LPARAM>(s));
    }
    // An empty list when the robot cannot read the items.
    Items items(HWND lb) { return robot_->items(lb).value_or(Items{}); }
    int selected(HWND lb) { return static_cast<int>(SendMessage(lb, LB_GETCURSEL, 0, 0)); }
    // Clicks item `i` (visible) with the mouse.
    POINT item_point(HWND lb, int i) {
        RECT r{};
        EXPECT_NE(send(lb, LB_GETITEMRECT, i, reinterpret_cast<const char*>(&r)), LB_ERR);
        // 5 pixels right of and 2 below the item's top-left corner, inside the item in client
        // coordinates.
        return POINT{r.left + 5, r.top + 2};
    }
};

TEST_F(ListBox, SortedAsTheOriginalSortsIgnoringCase) {
    HWND lb = list(LBS_SORT);
    for (const char* s : {"beta", "Gamma", "alpha", "ALPHA2", "delta", "Beta"})
        add(lb, s);
    // Case is ignored, and equal keys keep the order they were added in: "beta" came before
    // "Beta".
    EXPECT_EQ(items(lb), (Items{"alpha", "ALPHA2", "beta", "Beta", "delta", "Gamma"}));
    // Inserting ignores the order; an unsorted list keeps the order given.
    EXPECT_EQ(send(lb, LB_INSERTSTRING, 0, "zulu"), 0);
    EXPECT_EQ(send(lb, LB_INSERTSTRING, -1, "aaa"), 7);
    EXPECT_EQ(send(lb, LB_INSERTSTRING, 99, "bad"), LB_ERR);
    // Without LBS_SORT, added strings stay in the order given.
    HWND plain = control("listbox", "", WS_BORDER, 200, 10, 100, 60, 6);
    add(plain, "b");
    add(plain, "a");
    EXPECT_EQ(items(plain), (Items{"b", "a"}));
}

TEST_F(ListBox, MessagesAnswerAsDocumented) {
    HWND lb = list(LBS_SORT);
    for (const char* s : {"apple", "banana", "blueberry", "cherry"})
        add(lb, s);
    char buf[32];
    // Each got is computed while the array is built, in written order, so later entries see
    // earlier effects. The sorted items are apple, banana, blueberry, cherry. After "select
    // string" picks cherry at 3, an index of 7 fails and clears the selection, 3 sets it again,
    // and deleting item 0 moves it to 2.
    struct Case {
        const char* name;
        LRESULT got;
        LRESULT want;
    } const cases[] = {
        {"count", send(lb, LB_GETCOUNT, 0), 4},
        {"no selection", send(lb, LB_GETCURSEL, 0), LB_ERR},
        {"text", send(lb, LB_GETTEXT, 2, buf), 9},
        {"text length", send(lb, LB_GETTEXTLEN, 1), 6},
        {"bad text", send(lb, LB_GETTEXTLEN, 9), LB_ERR},
        {"find prefix", send(lb, LB_FINDSTRING, -1, "B"), 1},
        {"find after", send(lb, LB_FINDSTRING, 1, "b"), 2},
        {"find wraps", send(lb, LB_FINDSTRING, 2, "BAN"), 1},
        {"find none", send(lb, LB_FINDSTRING, -1, "kiwi"), LB_ERR},
        {"select string", send(lb, LB_SELECTSTRING, -1, "ch"), 3},
        {"selection", send(lb, LB_GETCURSEL, 0), 3},
        {"set bad", send(lb, LB_SETCURSEL, 7), LB_ERR},
        {"bad clears", send(lb, LB_GETCURSEL, 0), LB_ERR},
        {"set", send(lb, LB_SETCURSEL, 3), 3},
        {"delete before", send(lb, LB_DELETESTRING, 0), 3},
        {"selection follows", send(lb, LB_GETCURSEL, 0), 2},
        {"delete bad", send(lb, LB_DELETESTRING, 5), LB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_STREQ(buf, "blueberry");
    // No message sent by the program caused a notification to the parent.
    EXPECT_TRUE(heard().empty());  // messages never notify
    send(lb, LB_RESETCONTENT, 0);
    EXPECT_EQ(send(lb, LB_GETCOUNT, 0), 0);
    EXPECT_EQ(send(lb, LB_GETCURSEL, 0), LB_ERR);
}

TEST_F(ListBox, KeyboardMovesTheSelectionAndNotifies) {
    HWND lb = list(LBS_NOTIFY | WS_VSCROLL, 5);
    const char* names[] = {"ant", "bee", "cat", "cow", "dog",  "eel",
                           "elk", "fox", "gnu", "hen", "ibis", "jay"};
    for (const char* s : names)
        add(lb, s);
    SetFocus(lb);
    robot_->wait_idle();
    heard().clear();
    // With 5 rows of 12 items, End puts item 11 at the bottom, so the top is 11-5+1 = 7. PgDn
    // first goes to the last visible row (4), then a page on (8, top 4). A letter picks the next
    // item that starts with it and wraps: C from cow goes to cat. Z matches nothing.
    struct Step {
        const char* key;
        int selected;
        int top;  // -1: not checked
    } const steps[] = {
        {"Down", 0, 0}, {"Down", 1, 0}, {"End", 11, 7}, {"Home", 0, 0},   {"PgDn", 4, 0},
        {"PgDn", 8, 4}, {"PgUp", 4, 4}, {"Up", 3, 3},   {"C", 2, -1},     {"C", 3, -1},
        {"E", 5, -1},   {"E", 6, -1},   {"Z", 6, -1},   {"Right", 7, -1}, {"Left", 6, -1},
    };
    // Counts only steps where the selection moved, so Z adds nothing and the notifications hold
    // one LBN_SELCHANGE per change.
    int changes = 0;
    for (const Step& s : steps) {
        int before = selected(lb);
        robot_->press(s.key);
        robot_->wait_idle();
        EXPECT_EQ(selected(lb), s.selected) << s.key;
        if (s.top >= 0) {
            EXPECT_EQ(send(lb, LB_GETTOPINDEX, 0), s.top) << s.key;
        }
        if (selected(lb) != before) ++changes;
    }
    EXPECT_EQ(notifications(5),
              std::vector<WORD>(static_cast<std::size_t>(changes), LBN_SELCHANGE));
    EXPECT_EQ(robot_->items(lb)->size(), 12u);
    EXPECT_EQ(robot_->query(lb, user::RobotQuery::Items)->value, 6);
}

TEST_F(ListBox, MouseSelectsAndDoubleClickNotifies) {
    HWND lb = list(LBS_NOTIFY);
    for (const char* s : {"one", "two", "three"})
        add(lb, s);
    // A click selects the item and gives the list the focus.
    robot_->click(lb, item_point(lb, 1));
    robot_->wait_idle();
    EXPECT_EQ(selected(lb), 1);
    EXPECT_EQ(GetFocus(), lb);
    robot_->double_click(lb, item_point(lb, 2));
    robot_->wait_idle();
    EXPECT_EQ(selected(lb), 2);
    auto n = notifications(5);
    // Focus, then a change for each item, then the double click.
    EXPECT_EQ(n, (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}));
    // 40 pixels below item 2 is empty space inside the six-row list; a click there leaves the
    // selection alone.
    robot_->click(lb, POINT{5, item_point(lb, 2).y + 40});  // below the last item
    robot_->wait_idle();
    EXPECT_EQ(selected(lb), 2);
}

TEST_F(ListBox, WantingKeyboardInputTheParentChoosesFirst) {
    HWND lb = list(LBS_WANTKEYBOARDINPUT);
    for (const char* s : {"one", "two", "three"})
        add(lb, s);
    SetFocus(lb);
    std::vector<UINT> asked;
    // End: the parent picks item 0; Down: it handles the key itself (-2);
    // "T": it leaves the character to the list (-1).
    key_to_item() = [&asked](UINT msg, WPARAM key) -> LRESULT {
        asked.push_back(msg);
        if (msg == WM_VKEYTOITEM && key == VK_END) return 0;
        if (msg == WM_VKEYTOITEM && key == VK_DOWN) return -2;
        return -1;
    };
    struct Step {
        const char* key;
        int selected;
    } const steps[] = {{"End", 0}, {"Down", 0}, {"T", 1}};
    for (const Step& s : steps) {
        robot_->press(s.key);
        robot_->wait_idle();
        EXPECT_EQ(selected(lb), s.selected) << s.key;
    }
    // Checks that the character went to the parent as WM_CHARTOITEM, not only the keys as
    // WM_VKEYTOITEM.
    EXPECT_NE(std::find(asked.begin(), asked.end(), static_cast<UINT>(WM_CHARTOITEM)), asked.end());
}

TEST_F(ListBox, WithoutNotifyTheParentHearsNothing) {
    // Without LBS_NOTIFY, the double click still selects item 1 and Up moves to 0, yet the log
    // stays empty.
    HWND lb = list(0);
    add(lb, "one");
    add(lb, "two");
    robot_->double_click(lb, item_point(lb, 1));
    robot_->press("Up");
    robot_->wait_idle();
    EXPECT_EQ(selected(lb), 0);
    EXPECT_TRUE(heard().empty());
}

TEST_F(ListBox, ItsScrollBarShowsOnlyWhenItemsDoNotFitAndScrolls) {
    HWND lb = list(WS_VSCROLL, 5);
    for (const char* s : {"a", "b", "c"})
        add(lb, s);
    RECT small;
    GetClientRect(lb, &small);
    // Three items fit in five rows, so the list drops WS_VSCROLL even though it was created with
    // it.
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    for (const char* s : {"d", "e", "f", "g", "h"})
        add(lb, s);
    EXPECT_TRUE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    RECT narrow;
    GetClientRect(lb, &narrow);
    // The bar takes width from the client area once it appears.
    EXPECT_LT(narrow.right, small.right);
    int lo = -1, hi = -1;
    GetScrollRange(lb, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 3);  // eight items, five shown
    // A click on the down arrow scrolls one line.
    RECT wr;
    GetWindowRect(lb, &wr);
    // Half a bar's width in from the window's right edge and 4 pixels above its bottom: the down
    // arrow.
    robot_->click(POINT{wr.right - GetSystemMetrics(SM_CXVSCROLL) / 2, wr.bottom - 4});
    robot_->wait_idle();
    EXPECT_EQ(send(lb, LB_GETTOPINDEX, 0), 1);
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), 1);
    send(lb, LB_SETTOPINDEX, 7);
    // Eight items with five shown allow a top of at most 3, so 7 is clamped.
    EXPECT_EQ(send(lb, LB_GETTOPINDEX, 0), 3);  // never past the last page
    send(lb, LB_RESETCONTENT, 0);
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBox, TheWheelScrollsThreeItemsANotchAndTheThumbDragsIt) {
    HWND lb = list(WS_VSCROLL, 5);
    for (char c = 'a'; c <= 't'; ++c)
        add(lb, std::string(1, c).c_str());  // twenty items, five shown: tops 0 to 15
    POINT over = item_point(lb, 1);
    ClientToScreen(lb, &over);
    struct Turn {
        int delta;
        int top;
    } const turns[] = {{-WHEEL_DELTA, 3},      {-2 * WHEEL_DELTA, 9}, {-WHEEL_DELTA / 2, 9},
                       {-WHEEL_DELTA / 2, 12}, {WHEEL_DELTA, 9},      {-10 * WHEEL_DELTA, 15},
                       {10 * WHEEL_DELTA, 0}};
    for (const Turn& t : turns) {
        robot_->wheel(over, t.delta);
        robot_->wait_idle();
        EXPECT_EQ(send(lb, LB_GETTOPINDEX, 0), t.top) << t.delta;
        EXPECT_EQ(GetScrollPos(lb, SB_VERT), t.top) << t.delta;
    }
    // The thumb, dragged to the end: the list repaints as it scrolls, and the
    // button comes up once the program waits again.
    test::HangGuard guard(10, "dragging the list's thumb");
    RECT wr;
    GetWindowRect(lb, &wr);
    // Just below the up arrow, where the thumb sits when the top is 0.
    POINT thumb{wr.right - GetSystemMetrics(SM_CXVSCROLL) / 2,
                wr.top + GetSystemMetrics(SM_CYVSCROLL) + 4};
    // 50 pixels below the window, beyond the track, so the drag reaches the last top, 15.
    POINT end{thumb.x, wr.bottom + 50};
    robot_->move_to(thumb);
    robot_->button_down(thumb);
    robot_->move_to(end);
    robot_->then([&] { robot_->button_up(end); });
    robot_->wait_idle();
    // The queued release ran, which shows the drag ended once the program waited again.
    EXPECT_TRUE(robot_->script_done());
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(send(lb, LB_GETTOPINDEX, 0), 15);
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), 15);
}

}  // namespace
