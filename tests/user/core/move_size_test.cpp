// Moving and sizing windows by hand: the rectangle a drag gives, and drags
// and keys through the queue as a person makes them.
#include <gtest/gtest.h>

#include "platform/user/message_queue.h"
#include "platform/user/move_size.h"
#include "platform/user/robot/robot.h"
#include "recorder.h"

namespace {

// One case: the hit-test code of the part grabbed, the pointer's movement, and the rectangle
// wanted.
struct DragCase {
    const char* what;
    LRESULT hit;
    POINT delta;
    RECT want;
};

TEST(DraggedRect, FollowsThePointerWithinTheTrackingLimits) {
    const RECT start{100, 100, 300, 250};  // 200 x 150
    const POINT min_size{100, 60};
    const POINT max_size{400, 200};
    // Traced with the limits above: moving the right edge by -150 would leave width 50, below 100,
    // so it stops at 200; the top by -90 would give height 240, above 200, so it stops at 50; the
    // left edge by 180 would leave width 20, so it stops at 200; a left edge ignores the vertical
    // 99.
    const DragCase cases[] = {
        {"a move keeps the size", HTCAPTION, {-30, 45}, {70, 145, 270, 295}},
        {"the left edge", HTLEFT, {-20, 99}, {80, 100, 300, 250}},
        {"the right edge stops at the smallest width", HTRIGHT, {-150, 0}, {100, 100, 200, 250}},
        {"the top edge stops at the largest height", HTTOP, {0, -90}, {100, 50, 300, 250}},
        {"the left edge stops at the smallest width, the right stays",
         HTLEFT,
         {180, 0},
         {200, 100, 300, 250}},
        {"a corner moves two edges", HTBOTTOMRIGHT, {15, -10}, {100, 100, 315, 240}},
        {"the top-left corner", HTTOPLEFT, {10, 10}, {110, 110, 300, 250}},
        {"no edge: nothing moves", HTNOWHERE, {10, 10}, {100, 100, 300, 250}},
    };
    for (const DragCase& c : cases) {
        // The delta moves only the edges the hit code names; a limit is kept by stopping the
        // dragged edge while the opposite one stays.
        RECT got = user::dragged_rect(start, c.hit, c.delta, min_size, max_size);
        EXPECT_EQ(got.left, c.want.left) << c.what;
        EXPECT_EQ(got.top, c.want.top) << c.what;
        EXPECT_EQ(got.right, c.want.right) << c.what;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.what;
    }
}

TEST(DraggedRect, SizeCommandsNameTheirBorder) {
    // The low bits of SC_SIZE choose the border: 1 gives the left edge, 8 the bottom-right corner,
    // none gives no border.
    EXPECT_EQ(user::size_hit_of(SC_SIZE | 1), HTLEFT);
    EXPECT_EQ(user::size_hit_of(SC_SIZE | 8), HTBOTTOMRIGHT);
    EXPECT_EQ(user::size_hit_of(SC_SIZE), HTNOWHERE);
}

class MoveSize : public ::testing::Test {
protected:
    void SetUp() override { test::reset(); }
    void TearDown() override { test::reset(); }

    HWND window() {
        return CreateWindow(test::recording_class(), "Moved", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            100, 200, 150, 0, 0, 1, nullptr);
    }
    // Pushes a raw pointer event straight into the queue, as the person's own mouse would, rather
    // than through the robot.
    static void mouse(backend::InputEvent::Kind kind, int x, int y) {
        backend::InputEvent e;
        e.kind = kind;
        e.pt = POINT{x, y};
        user::MessageQueue::instance().push_input(e);
    }
    static RECT rect_of(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }
    // One robot per test; wait_idle lets the queued input be handled before the rectangle is read.
    user::Robot robot;
};

using Kind = backend::InputEvent::Kind;

TEST_F(MoveSize, DraggingTheCaptionMovesTheWindowAndABorderSizesIt) {
    HWND w = window();
    robot.wait_idle();
    int frame = GetSystemMetrics(SM_CYFRAME);
    // The caption, dragged by (30, 20).
    mouse(Kind::ButtonDown, 200, 100 + frame + 4);
    mouse(Kind::MouseMove, 215, 110 + frame + 4);
    mouse(Kind::MouseMove, 230, 120 + frame + 4);
    mouse(Kind::ButtonUp, 230, 120 + frame + 4);
    robot.wait_idle();
    RECT r = rect_of(w);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 150);
    // The bottom-right corner, dragged by (-40, -30): smaller, the top-left stays.
    mouse(Kind::ButtonDown, r.right - 1, r.bottom - 1);
    mouse(Kind::MouseMove, r.right - 41, r.bottom - 31);
    mouse(Kind::ButtonUp, r.right - 41, r.bottom - 31);
    robot.wait_idle();
    RECT s = rect_of(w);
    EXPECT_EQ(s.left, 130);
    EXPECT_EQ(s.top, 120);
    EXPECT_EQ(s.right - s.left, 160);
    EXPECT_EQ(s.bottom - s.top, 120);
    RECT c;
    GetClientRect(w, &c);
    // The client is narrower than the frame by the borders.
    EXPECT_LT(c.right, 160);  // the client follows the new frame
}

TEST_F(MoveSize, TheKeyboardMovesByStepsAndEscapePutsItBack) {
    HWND w = window();
    robot.wait_idle();
    // Alt+Space, M: the system menu's Move; two steps right, one down, Enter.
    robot.press("Alt+Space");
    robot.press("M");
    robot.press("Right");
    robot.press("Right");
    robot.press("Down");
    robot.press("Enter");
    robot.wait_idle();
    RECT r = rect_of(w);
    // Two Right presses took left from 100 to 116 and one Down took top from 100 to 108, so each
    // arrow is an 8 pixel step.
    EXPECT_EQ(r.left, 116);
    EXPECT_EQ(r.top, 108);
    // Size from the menu: the first arrow picks the edge; Esc undoes it all.
    robot.press("Alt+Space");
    robot.press("S");
    // The first Left chooses the left edge and the second moves it; Escape restores the rectangle
    // from before sizing began, so left and right are as after the move.
    robot.press("Left");
    robot.press("Left");
    robot.press("Escape");
    robot.wait_idle();
    RECT s = rect_of(w);
    EXPECT_EQ(s.left, 116);
    EXPECT_EQ(s.right, r.right);
}

TEST_F(MoveSize, TheSizingBordersShowTheirDirections) {
    HWND w = window();
    robot.wait_idle();
    RECT r = rect_of(w);
    struct {
        POINT at;
        LPCSTR cursor;
    } cases[] = {
        {{r.right - 1, (r.top + r.bottom) / 2}, IDC_SIZEWE},
        {{(r.left + r.right) / 2, r.bottom - 1}, IDC_SIZENS},
        {{r.right - 1, r.bottom - 1}, IDC_SIZENWSE},
        {{r.left, r.bottom - 1}, IDC_SIZENESW},
        {{(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYFRAME) + 4}, IDC_ARROW},
    };
    for (const auto& c : cases) {
        // A move with no button pressed only hit-tests, and the cursor set for the part under the
        // pointer is read after the queue is idle.
        mouse(Kind::MouseMove, c.at.x, c.at.y);
        robot.wait_idle();
        EXPECT_EQ(GetCursor(), LoadCursor(0, c.cursor)) << c.at.x << "," << c.at.y;
    }
}

TEST_F(MoveSize, AMaximizedWindowDoesNotMove) {
    HWND w = window();
    ShowWindow(w, SW_SHOWMAXIMIZED);
    robot.wait_idle();
    RECT before = rect_of(w);
    // A press near the screen top on the maximized window, dragged by (40, 55), leaves its left
    // and top unchanged.
    mouse(Kind::ButtonDown, 300, 5);
    mouse(Kind::MouseMove, 340, 60);
    mouse(Kind::ButtonUp, 340, 60);
    robot.wait_idle();
    RECT after = rect_of(w);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

}  // namespace
