// The control's own scroll bars show where the view is, and move it; the
// mouse wheel scrolls the control under the pointer.
#include <string>

#include "edit_fixture.h"
#include "support/hang_guard.h"

namespace {

using test::EditFixture;

class EditScrollBars : public EditFixture {
protected:
    // A pad's control holding `lines` numbered lines, one of them `wide`.
    HWND pad(int lines, int wide_line = -1) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += "line " + std::to_string(i);
            if (i == wide_line) text += std::string(200, 'w');
            if (i + 1 < lines) text += "\r\n";
        }
        HWND e = make_edit(kPadStyle, text.c_str(), 300, 150);
        robot.wait_idle();
        return e;
    }
    static int top(HWND e) { return static_cast<int>(SendMessage(e, EM_GETTHUMB, 0, 0)); }
    static std::pair<int, int> range(HWND e, int bar) {
        int lo = -1, hi = -1;
        GetScrollRange(e, bar, &lo, &hi);
        return {lo, hi};
    }
    // A screen point on the control's vertical bar, `down` pixels below its
    // top arrow (the thumb, while at the top).
    POINT on_vertical_bar(HWND e, int down) {
        RECT wr;
        GetWindowRect(e, &wr);
        return POINT{wr.right - GetSystemMetrics(SM_CXVSCROLL) / 2,
                     wr.top + GetSystemMetrics(SM_CYVSCROLL) + down};
    }
};

TEST_F(EditScrollBars, TheBarsShowWhereTheViewIs) {
    HWND e = pad(100, 50);
    SetFocus(e);
    EXPECT_EQ(range(e, SB_VERT), std::make_pair(0, 99));  // a line a step
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 0);
    EXPECT_GT(range(e, SB_HORZ).second, 200);  // average characters of the widest line
    EXPECT_EQ(GetScrollPos(e, SB_HORZ), 0);

    robot.press("Ctrl+End");
    robot.wait_idle();
    EXPECT_GT(top(e), 50);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), top(e));

    // Along the wide line: the view and the horizontal bar go right.
    const int wide = static_cast<int>(SendMessage(e, EM_LINEINDEX, 50, 0));
    set_selection(e, wide + 180, wide + 180);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), top(e));
    EXPECT_GT(GetScrollPos(e, SB_HORZ), 0);
    robot.press("Ctrl+Home");
    robot.wait_idle();
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(e, SB_HORZ), 0);

    // The range follows the text; with nothing to scroll the bars stay.
    SetWindowText(e, "");
    EXPECT_EQ(range(e, SB_VERT), std::make_pair(0, 1));
    EXPECT_EQ(range(e, SB_HORZ), std::make_pair(0, 1));
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(EditScrollBars, DraggingTheThumbScrollsTheTextAndTheProgramGoesOn) {
    test::HangGuard guard(10, "dragging the edit control's thumb");
    HWND e = pad(100);
    SetFocus(e);
    const POINT thumb = on_vertical_bar(e, 4);
    RECT wr;
    GetWindowRect(e, &wr);
    const POINT middle{thumb.x, (wr.top + wr.bottom) / 2};
    // The text is repainted as the thumb moves; the button comes up once the
    // program waits again, as a person's hand does.
    robot.move_to(thumb);
    robot.button_down(thumb);
    robot.move_to(middle);
    robot.then([&] { robot.button_up(middle); });
    robot.wait_idle();
    EXPECT_TRUE(robot.script_done());
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_GT(top(e), 20);
    EXPECT_LT(top(e), 80);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), top(e));
    // Keys and clicks are handled again.
    robot.press("Ctrl+Home");
    robot.type("x");
    robot.wait_idle();
    EXPECT_EQ(text_of(e).substr(0, 5), "xline");
    EXPECT_EQ(top(e), 0);
}

TEST_F(EditScrollBars, TheWheelScrollsTheControlUnderThePointerThreeLinesANotch) {
    HWND focused = pad(100);
    HWND under = make_edit(kPadStyle, "", 150, 150, 513);
    MoveWindow(under, 320, 0, 150, 150, TRUE);
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "row\r\n";
    SetWindowText(under, text.c_str());
    SetFocus(focused);
    robot.wait_idle();
    POINT over{40, 40};
    ClientToScreen(under, &over);
    struct Turn {
        int delta;
        int top;
    } const turns[] = {{-WHEEL_DELTA, 3},      {-3 * WHEEL_DELTA, 12}, {-WHEEL_DELTA / 2, 12},
                       {-WHEEL_DELTA / 2, 15}, {WHEEL_DELTA, 12},      {20 * WHEEL_DELTA, 0}};
    for (const Turn& t : turns) {
        robot.wheel(over, t.delta);
        robot.wait_idle();
        EXPECT_EQ(top(under), t.top) << t.delta;
        EXPECT_EQ(GetScrollPos(under, SB_VERT), t.top) << t.delta;
    }
    EXPECT_EQ(top(focused), 0);
    EXPECT_EQ(GetFocus(), focused);
    // Over its scroll bar the control scrolls too.
    robot.wheel(on_vertical_bar(focused, 20), -WHEEL_DELTA);
    robot.wait_idle();
    EXPECT_EQ(top(focused), 3);
}

}  // namespace
