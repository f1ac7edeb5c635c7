// Focus and activation, and input made by the robot: keys, characters, clicks.
#include <gtest/gtest.h>

#include "platform/user/robot/robot.h"
#include "platform/user/robot/robot_requests.h"
#include "recorder.h"

namespace {

using test::log;
using test::only;

class FocusInput : public ::testing::Test {
protected:
    void SetUp() override { test::reset(); }
    void TearDown() override { test::reset(); }
    // Builds a visible 200 by 150 top-level window at (x, 0); a nonzero class style switches to a
    // separate "DblRecorder" class registered with that style, so the style never reaches the
    // plain recording class.
    HWND top(const char* title, int x = 0, UINT cls_style = 0) {
        const char* cls =
            cls_style ? test::recording_class("DblRecorder", cls_style) : test::recording_class();
        return CreateWindow(cls, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 0, 200, 150, 0, 0, 1,
                            nullptr);
    }
    // Builds a visible, bordered 50 by 30 child at (x, 10) whose HMENU carries the control ID.
    HWND child(HWND parent, int id, int x = 10) {
        return CreateWindow(test::recording_class(), "", WS_CHILD | WS_VISIBLE | WS_BORDER, x, 10,
                            50, 30, parent, static_cast<HMENU>(id), 1, nullptr);
    }
    user::Robot robot;
};

TEST_F(FocusInput, FocusMovesWithKillThenSetFocus) {
    HWND t = top("T");
    HWND a = child(t, 1);
    HWND b = child(t, 2, 80);
    SetFocus(a);
    // Clearing after the first SetFocus leaves only the two messages caused by the move from a to
    // b.
    log().clear();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[0].hwnd, a);
    EXPECT_EQ(log()[0].msg, WM_KILLFOCUS);
    // The wParam of WM_KILLFOCUS names the window gaining the focus, and the wParam of WM_SETFOCUS
    // names the window that lost it.
    EXPECT_EQ(log()[0].wp, b);
    EXPECT_EQ(log()[1].hwnd, b);
    EXPECT_EQ(log()[1].msg, WM_SETFOCUS);
    EXPECT_EQ(log()[1].wp, a);
    EXPECT_EQ(GetFocus(), b);
    // Disabling the focus window takes the focus away; destroying it moves it to the parent.
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), 0);
    // a is focused again first, so the DestroyWindow call below destroys the focus window itself.
    SetFocus(a);
    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), t);
}

TEST_F(FocusInput, ActivationMovesBetweenTopLevelWindows) {
    HWND one = top("1");
    HWND two = top("2", 300);
    ASSERT_EQ(GetActiveWindow(), two);
    log().clear();
    // SetActiveWindow returns the previously active window; the old window is fully deactivated
    // (frame, then WM_ACTIVATE) before the new one activates, and the focus moves last.
    EXPECT_EQ(SetActiveWindow(one), two);
    auto got = only({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
    std::vector<std::pair<HWND, UINT>> want = {{two, WM_NCACTIVATE}, {two, WM_ACTIVATE},
                                               {one, WM_NCACTIVATE}, {one, WM_ACTIVATE},
                                               {two, WM_KILLFOCUS},  {one, WM_SETFOCUS}};
    EXPECT_EQ(got, want);
    for (const auto& r : log()) {
        if (r.msg == WM_ACTIVATE && r.hwnd == two) {
            EXPECT_EQ(r.wp, WA_INACTIVE);
            // The low word of WM_ACTIVATE's lParam names the other window: the one gaining
            // activation for the loser, and the one losing it for the winner.
            EXPECT_EQ(LOWORD(static_cast<DWORD>(r.lp)), one);
        }
        if (r.msg == WM_ACTIVATE && r.hwnd == one) {
            EXPECT_EQ(r.wp, WA_ACTIVE);
            EXPECT_EQ(LOWORD(static_cast<DWORD>(r.lp)), two);
        }
    }
    // GW_HWNDFIRST returning one shows that activation raised it to the top of the z-order.
    EXPECT_EQ(GetWindow(one, GW_HWNDFIRST), one);  // brought to the top
}

TEST_F(FocusInput, KeysGoToTheFocusWithTheOriginalPacking) {
    HWND t = top("T");
    HWND a = child(t, 1);
    SetFocus(a);
    log().clear();
    robot.press(VK_F3);
    robot.wait_idle();
    auto keys = only({WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(a, WM_KEYDOWN));
    // Reading log()[0] and log()[1] directly assumes the key-down and key-up are the first two
    // records after the clear.
    const auto& down = log()[0];
    EXPECT_EQ(down.wp, VK_F3);
    EXPECT_EQ(down.lp & 0xFFFF, 1);      // repeat count
    // Bits 0 to 15 hold the repeat count, 1 here; bit 31, the transition bit, is clear while the
    // key goes down.
    EXPECT_EQ(down.lp & (1L << 31), 0);  // going down
    const auto& up = log()[1];
    EXPECT_NE(static_cast<DWORD>(up.lp) & (1u << 31), 0u);  // going up
    EXPECT_NE(static_cast<DWORD>(up.lp) & (1u << 30), 0u);  // was down
}

TEST_F(FocusInput, TypingMakesAnsiCharacters) {
    HWND t = top("T");
    std::string got;
    test::hook() = [&](HWND, UINT msg, WPARAM wp, LPARAM, bool&) -> LRESULT {
        if (msg == WM_CHAR) got += static_cast<char>(wp);
        return 0;
    };
    SetFocus(t);
    // The "\r" in the text is Enter and arrives as a carriage-return character.
    robot.type("Sel*, \"A\";\r");
    robot.type("\xE9\xA3");  // é and £ in the ANSI set: no key of the layout makes them
    robot.wait_idle();
    EXPECT_EQ(got, "Sel*, \"A\";\r\xE9\xA3");
    got.clear();
    robot.press("Ctrl+X");
    robot.wait_idle();
    // Ctrl with a letter gives that letter's place in the alphabet: X is the 24th letter, which is
    // 0x18.
    EXPECT_EQ(got, "\x18");
}

TEST_F(FocusInput, TypeRequestTypesItsWholeTextOrNothing) {
    HWND t = top("T");
    std::string got;
    test::hook() = [&](HWND, UINT msg, WPARAM wp, LPARAM, bool&) -> LRESULT {
        if (msg == WM_CHAR) got += static_cast<char>(wp);
        return 0;
    };
    SetFocus(t);
    const std::string h = std::to_string(t);
    struct Case {
        std::string text;  // after "type H "
        std::string typed;
        bool error;
    } const cases[] = {
        {"  two blanks first", "  two blanks first", false},
        {"SELECT *\nFROM t\r\n  WHERE a\rAND b\n", "SELECT *\rFROM t\r  WHERE a\rAND b\r", false},
        {"\ta \t", "\ta \t", false},
        {"", "", false},
        {"ok\x01then", "", true},
        {std::string("nul\0x", 5), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        got.clear();
        std::string answer = user::answer_robot_request(robot, "type " + h + " " + c.text);
        robot.wait_idle();
        // rfind with position 0 only matches at the start, so this is a starts-with test for
        // "error".
        EXPECT_EQ(answer.rfind("error", 0) == 0, c.error) << answer;
        EXPECT_EQ(got, c.typed);
    }
    // "type" with a handle but no text is not an error, while a malformed handle ("x" in front of
    // it) and a click with only one coordinate are errors.
    EXPECT_EQ(user::answer_robot_request(robot, "type " + h).rfind("error", 0), std::string::npos);
    EXPECT_EQ(user::answer_robot_request(robot, "type x" + h + " a").rfind("error", 0), 0u);
    EXPECT_EQ(user::answer_robot_request(robot, "click " + h + " 3").rfind("error", 0), 0u);
}

TEST_F(FocusInput, RectScrollAndPlacementRequestsTellWhereAWindowIsAndHowItStands) {
    HWND t = top("T", 30);
    HWND c = child(t, 1);  // at 10,10 of t's client area, 50 x 30 with a border
    POINT origin{0, 0};
    ClientToScreen(t, &origin);
    // The child's window rectangle begins at t's client origin plus (10, 10).
    int left = origin.x + 10, top_edge = origin.y + 10;
    // The answer lists the window rectangle and then the client rectangle, both in screen
    // coordinates; WS_BORDER takes one pixel from each side, so the client area runs from left+1
    // to left+49.
    EXPECT_EQ(user::answer_robot_request(robot, "rect " + std::to_string(c)),
              "window " + std::to_string(left) + " " + std::to_string(top_edge) + " " +
                  std::to_string(left + 50) + " " + std::to_string(top_edge + 30) + " client " +
                  std::to_string(left + 1) + " " + std::to_string(top_edge + 1) + " " +
                  std::to_string(left + 49) + " " + std::to_string(top_edge + 29));

    SetScrollRange(t, SB_VERT, 0, 50, FALSE);
    SetScrollPos(t, SB_VERT, 20, FALSE);
    // Only the vertical part is checked, as position, minimum and maximum; the horizontal values
    // after "horz " are left open.
    EXPECT_EQ(user::answer_robot_request(robot, "scroll " + std::to_string(t))
                  .rfind("vert 20 0 50 horz ", 0),
              0u);

    SetFocus(c);
    std::string h = std::to_string(t);
    // The placement answer gives the show state, then the active window and the focus window as
    // handles.
    EXPECT_EQ(user::answer_robot_request(robot, "placement " + h),
              "normal active=" + h + " focus=" + std::to_string(c));
    ShowWindow(t, SW_MAXIMIZE);
    EXPECT_EQ(user::answer_robot_request(robot, "placement " + h).rfind("maximized ", 0), 0u);
    ShowWindow(t, SW_MINIMIZE);
    EXPECT_EQ(user::answer_robot_request(robot, "placement " + h).rfind("minimized ", 0), 0u);
}

TEST_F(FocusInput, AltCombinationsAreSystemKeys) {
    HWND t = top("T");
    SetFocus(t);
    log().clear();
    robot.press("Alt+F");
    robot.wait_idle();
    auto got = only({WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_CHAR, WM_SYSKEYUP, WM_KEYUP});
    // Alt down and F down with Alt held are both WM_SYSKEYDOWN, F gives WM_SYSCHAR, F up is
    // WM_SYSKEYUP, and Alt's own release comes as WM_KEYUP.
    std::vector<std::pair<HWND, UINT>> want = {
        {t, WM_SYSKEYDOWN}, {t, WM_SYSKEYDOWN}, {t, WM_SYSCHAR}, {t, WM_SYSKEYUP}, {t, WM_KEYUP}};
    EXPECT_EQ(got, want);  // Alt released after another key is a plain key
    for (const auto& r : log())
        if (r.msg == WM_SYSCHAR) {
            // The character is a lowercase 'f' because Shift is not down.
            EXPECT_EQ(r.wp, 'f');
        }
    // Alt alone, pressed and released, asks for the menu.
    log().clear();
    robot.press(VK_MENU);
    robot.wait_idle();
    got = only({WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCOMMAND});
    want = {{t, WM_SYSKEYDOWN}, {t, WM_SYSKEYUP}, {t, WM_SYSCOMMAND}};
    EXPECT_EQ(got, want);
    // The low four bits of a WM_SYSCOMMAND wParam are masked off before comparing with SC_KEYMENU.
    EXPECT_EQ(log().back().wp & 0xFFF0, SC_KEYMENU);
    // Alt+F4 closes the top-level window through WM_SYSCOMMAND SC_CLOSE and WM_CLOSE.
    robot.press("Alt+F4");
    robot.wait_idle();
    EXPECT_FALSE(IsWindow(t));
}

TEST_F(FocusInput, ClickActivatesAndReachesTheWindowUnderThePoint) {
    HWND one = top("1");
    HWND two = top("2", 300);
    HWND kid = child(one, 5);
    ASSERT_EQ(GetActiveWindow(), two);
    log().clear();
    robot.click(kid, POINT{4, 6});
    robot.wait_idle();
    EXPECT_EQ(GetActiveWindow(), one);
    auto got = only({WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    // WM_MOUSEACTIVATE goes first to the child under the point and then to its top-level parent,
    // and only after that do the button messages reach the child.
    std::vector<std::pair<HWND, UINT>> want = {{kid, WM_MOUSEACTIVATE},
                                               {one, WM_MOUSEACTIVATE},
                                               {kid, WM_LBUTTONDOWN},
                                               {kid, WM_LBUTTONUP}};
    EXPECT_EQ(got, want);
    auto notify = only({WM_PARENTNOTIFY});
    ASSERT_EQ(notify.size(), 1u);  // the parent heard its child pressed
    EXPECT_EQ(notify[0].first, one);
    for (const auto& r : log()) {
        if (r.msg == WM_PARENTNOTIFY) {
            EXPECT_EQ(r.wp, WM_LBUTTONDOWN);
            // The child sits at (10, 10) in the parent's client area, with a border of 1 inside
            // that; adding the click at (4, 6) gives (15, 17).
            EXPECT_EQ(r.lp, MAKELPARAM(10 + 1 + 4, 10 + 1 + 6));  // in the parent's client area
        }
        if (r.msg == WM_LBUTTONDOWN) {
            // The button message carries the point in the child's own client coordinates, and
            // MK_LBUTTON because the left button is down.
            EXPECT_EQ(r.lp, MAKELPARAM(4, 6));
            EXPECT_EQ(r.wp, MK_LBUTTON);
        }
    }
}

TEST_F(FocusInput, DoubleClicksOnlyForClassesThatAskForThem) {
    struct Case {
        UINT style;
        bool dbl;
    };
    for (Case c : {Case{0, false}, Case{CS_DBLCLKS, true}}) {
        HWND t = top("T", 0, c.style);
        log().clear();
        robot.double_click(t);
        robot.wait_idle();
        EXPECT_EQ(only({WM_LBUTTONDBLCLK}).size(), c.dbl ? 1u : 0u) << c.style;
        // Without CS_DBLCLKS the second click is just another WM_LBUTTONDOWN (2 in all); with the
        // style the second press becomes WM_LBUTTONDBLCLK, leaving a single down message.
        EXPECT_EQ(only({WM_LBUTTONDOWN}).size(), c.dbl ? 1u : 2u) << c.style;
        DestroyWindow(t);
    }
}

TEST_F(FocusInput, ADisabledWindowGetsNoInput) {
    HWND t = top("T");
    EnableWindow(t, FALSE);
    log().clear();
    size_t beeps = robot.beeps().size();
    robot.click(t);
    robot.press(VK_RETURN);
    robot.wait_idle();
    EXPECT_TRUE(only({WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR}).empty());
    // The click and the Enter key together add exactly one beep and produce no input messages.
    EXPECT_EQ(robot.beeps().size(), beeps + 1);
    EnableWindow(t, TRUE);
    robot.click(t);
    robot.wait_idle();
    EXPECT_EQ(only({WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(FocusInput, CaptureTakesTheMouseWherePointed) {
    HWND one = top("1");
    HWND two = top("2", 300);
    SetCapture(one);
    log().clear();
    robot.click(two, POINT{1, 1});
    robot.wait_idle();
    ASSERT_EQ(only({WM_LBUTTONDOWN}).size(), 1u);
    // While one holds the capture, a press over two is delivered to one.
    EXPECT_EQ(only({WM_LBUTTONDOWN})[0].first, one);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(FocusInput, CursorsAndSystemAnswers) {
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    HCURSOR ibeam = LoadCursor(0, IDC_IBEAM);
    EXPECT_NE(arrow, 0);
    EXPECT_NE(wait, arrow);
    EXPECT_NE(ibeam, wait);
    // Loading the same cursor again returns the same handle, and SetCursor returns the cursor it
    // replaces.
    EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait);
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(SetCursor(arrow), wait);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    size_t before = robot.beeps().size();
    MessageBeep(MB_ICONHAND);
    ASSERT_EQ(robot.beeps().size(), before + 1);
    // MessageBeep is recorded by the robot together with the sound type it was given.
    EXPECT_EQ(robot.beeps().back(), MB_ICONHAND);
}

TEST_F(FocusInput, RobotFindsAndReadsWindows) {
    HWND t = top("Query Editor");
    HWND kid = CreateWindow(test::recording_class(), "&Save", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                            t, static_cast<HMENU>(3), 1, nullptr);
    // The class name is given once in lowercase and once capitalized, and both spellings match.
    EXPECT_EQ(robot.find_window("recorder", "Query Editor"), t);
    // "Save" finds the control titled "&Save": the mnemonic ampersand is ignored when matching,
    // although text() returns the title with it.
    EXPECT_EQ(robot.find_control(t, "Save"), kid);
    EXPECT_EQ(robot.find({"Recorder", "", t}), kid);
    EXPECT_EQ(robot.text(kid), "&Save");
    EXPECT_TRUE(robot.enabled(kid));
    SetFocus(kid);
    EXPECT_TRUE(robot.focused(kid));
    // checked() gives an empty optional for a window that has no checked state.
    EXPECT_FALSE(robot.checked(kid).has_value());  // not a control that knows
}

}  // namespace

namespace {

// A screen point inside a part of the frame of `h` (window coordinates of that part).
POINT frame_point(HWND h, int x, int y) {
    // Adds window-relative offsets to the top-left corner of h's window rectangle, giving a screen
    // point.
    RECT r;
    GetWindowRect(h, &r);
    return POINT{r.left + x, r.top + y};
}

TEST_F(FocusInput, TheFrameAnswersClicksAsTheOriginalDoes) {
    HWND t = top("T");
    RECT r;
    GetWindowRect(t, &r);
    int w = r.right - r.left;
    int f = GetSystemMetrics(SM_CXFRAME);
    int cap = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        POINT pt;
        LRESULT hit;
    };
    // Every point uses row f+3 inside the caption: its middle, the system-menu box at the left,
    // the maximize box at the right edge, and the minimize box one caption width further left. Row
    // 60 tests the left frame, the client area, and a point past the right edge.
    for (Case c : {Case{frame_point(t, w / 2, f + 3), HTCAPTION},
                   Case{frame_point(t, f + 3, f + 3), HTSYSMENU},
                   Case{frame_point(t, w - f - 3, f + 3), HTZOOM},
                   Case{frame_point(t, w - f - cap - 3, f + 3), HTREDUCE},
                   Case{frame_point(t, 1, 60), HTLEFT}, Case{frame_point(t, w / 2, 60), HTCLIENT},
                   Case{frame_point(t, w + 5, 60), HTNOWHERE}}) {
        EXPECT_EQ(SendMessage(t, WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.hit)
            << c.pt.x << "," << c.pt.y;
    }
    robot.double_click(frame_point(t, w / 2, f + 3));  // the caption: maximize
    robot.wait_idle();
    EXPECT_TRUE(IsZoomed(t));
    robot.click(frame_point(t, w / 2 + 1, f + 3));
    robot.wait_idle();
    // The rectangle is read again because maximizing moved the frame, and the minimize box lies
    // one caption width left of the rightmost box.
    GetWindowRect(t, &r);
    robot.click(POINT{r.right - f - cap - 3, r.top + f + 3});  // the minimize box
    robot.wait_idle();
    EXPECT_TRUE(IsIconic(t));
    robot.double_click(t);  // the icon opens again
    robot.wait_idle();
    EXPECT_FALSE(IsIconic(t));
    // Opening the icon restores the maximized state the window had before it was minimized.
    EXPECT_TRUE(IsZoomed(t));
    GetWindowRect(t, &r);
    // Double-clicking the system-menu box closes and destroys the window.
    robot.double_click(POINT{r.left + f + 3, r.top + f + 3});  // the system-menu box closes
    robot.wait_idle();
    EXPECT_FALSE(IsWindow(t));
}

TEST_F(FocusInput, KeyStateFollowsTheMessageBeingHandled) {
    HWND t = top("T");
    SetFocus(t);
    std::vector<bool> shift_down;
    test::hook() = [&](HWND, UINT msg, WPARAM wp, LPARAM, bool&) -> LRESULT {
        // GetKeyState is read inside the hook; a negative value means the high bit is set, so
        // Shift was down for that message.
        if (msg == WM_KEYDOWN && wp == 'A') shift_down.push_back(GetKeyState(VK_SHIFT) < 0);
        return 0;
    };
    robot.press('A', {.shift = true});
    robot.press('A');
    robot.wait_idle();
    EXPECT_EQ(shift_down, (std::vector<bool>{true, false}));
    // Once both presses are done, Shift reads as up.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

}  // namespace
