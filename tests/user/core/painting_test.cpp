// Painting: WM_PAINT made lazily for invalid windows, only the invalid part
// drawn, validation, and the class background.
#include <gtest/gtest.h>

#include "platform/user/robot/robot.h"
#include "recorder.h"

namespace {

class Painting : public ::testing::Test {
protected:
    void SetUp() override { test::reset(); }
    void TearDown() override { test::reset(); }
    user::Robot robot;
};

// The colour of a client pixel as the screen shows it (0x00RRGGBB).
std::uint32_t pixel(user::Robot& robot, HWND h, int x, int y) {
    // The shot covers the whole window, so the client point is taken to screen coordinates and
    // then made relative to the window's top-left; the mask drops the top byte.
    gdi::Surface shot = robot.screenshot(h);
    RECT w;
    GetWindowRect(h, &w);
    POINT p{x, y};
    ClientToScreen(h, &p);
    return shot.pixel(p.x - w.left, p.y - w.top) & 0xFFFFFF;
}

TEST_F(Painting, PaintComesAfterPostedMessagesAndOnlyOnce) {
    HWND h = CreateWindow(test::recording_class(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                          100, 0, 0, 1, nullptr);
    robot.wait_idle();
    // Invalidation queues nothing by itself; WM_PAINT is only made when no posted message waits,
    // so WM_USER comes out first.
    InvalidateRect(h, nullptr, TRUE);
    PostMessage(h, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_PAINT);
    DispatchMessage(&m);  // the default processing validates
    // After default processing validated the window no second WM_PAINT is made.
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Painting, OnlyTheInvalidPartIsDrawn) {
    HWND h = CreateWindow(test::recording_class(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                          120, 0, 0, 1, nullptr);
    robot.wait_idle();
    EXPECT_EQ(pixel(robot, h, 15, 15), 0xFFFFFFu);  // the class background, COLOR_WINDOW
    RECT painted{};
    BOOL erase_flag = FALSE;
    // The hook fills the whole client black, but BeginPaint clips drawing to the invalid
    // rectangle, so only that part turns black.
    test::hook() = [&](HWND hw, UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        if (msg != WM_PAINT) return 0;
        handled = true;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hw, &ps);
        painted = ps.rcPaint;
        erase_flag = ps.fErase;
        RECT all;
        GetClientRect(hw, &all);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hw, &ps);
        return 0;
    };
    RECT r{10, 10, 20, 20};
    // Passing FALSE asks for no erase, so BeginPaint reports the background as still to be erased.
    InvalidateRect(h, &r, FALSE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_TRUE(EqualRect(&u, &r));
    robot.wait_idle();
    EXPECT_TRUE(EqualRect(&painted, &r));
    EXPECT_TRUE(erase_flag);  // not erased: the program must
    struct Case {
        int x, y;
        std::uint32_t want;
    };
    // The rectangle's right and bottom are exclusive: 19,19 is black, 20,20 is not; 9,15 lies just
    // left of it.
    for (Case c : {Case{10, 10, 0}, Case{19, 19, 0}, Case{20, 20, 0xFFFFFF}, Case{9, 15, 0xFFFFFF},
                   Case{100, 50, 0xFFFFFF}}) {
        EXPECT_EQ(pixel(robot, h, c.x, c.y), c.want) << c.x << "," << c.y;
    }
    // EndPaint validated the window, leaving no update region.
    EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
}

TEST_F(Painting, ValidatedPartsAreNotPaintedAndUpdateWindowPaintsAtOnce) {
    HWND h = CreateWindow(test::recording_class(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                          120, 0, 0, 1, nullptr);
    robot.wait_idle();
    RECT r{0, 0, 50, 50};
    InvalidateRect(h, &r, TRUE);
    // Validating the same rectangle empties the update region, so no WM_PAINT is made.
    ValidateRect(h, &r);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    InvalidateRect(h, &r, TRUE);
    test::log().clear();
    // UpdateWindow delivers WM_PAINT at once rather than through the queue, with exactly one
    // WM_ERASEBKGND recorded and nothing left queued.
    UpdateWindow(h);
    ASSERT_FALSE(test::only({WM_PAINT}).empty());
    auto erase = test::only({WM_ERASEBKGND});
    EXPECT_EQ(erase.size(), 1u);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(Painting, ChildrenPaintAfterTheirParentAndOnlyWhereShown) {
    const char* cls = test::recording_class();
    HWND t =
        CreateWindow(cls, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, 0, 0, 1, nullptr);
    HWND kid = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, t, 1, 1, nullptr);
    HWND hidden = CreateWindow(cls, "", WS_CHILD, 80, 20, 40, 40, t, 2, 1, nullptr);
    robot.wait_idle();
    test::log().clear();
    // Invalidating the parent with its children paints it first, then the visible child; the
    // hidden child gets no WM_PAINT.
    InvalidateRect(t, nullptr, TRUE);
    robot.wait_idle();
    auto got = test::only({WM_PAINT});
    std::vector<std::pair<HWND, UINT>> want = {{t, WM_PAINT}, {kid, WM_PAINT}};
    EXPECT_EQ(got, want);
    (void)hidden;
}

}  // namespace

namespace {

TEST_F(Painting, ScrollWindowMovesPixelsAndInvalidatesWhatIsUncovered) {
    HWND h = CreateWindow(test::recording_class(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                          120, 0, 0, 1, nullptr);
    robot.wait_idle();
    // Drawing through GetDC paints a black block at 0..30 by 0..40 without touching the update
    // region.
    HDC dc = GetDC(h);
    RECT black{0, 0, 30, 40};
    FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(h, dc);
    // Scrolling by (10, 5) moves the block to 10..40 by 5..45 and invalidates the uncovered left
    // and top strips, so the update rectangle starts at 0,0.
    ScrollWindow(h, 10, 5, nullptr, nullptr);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 0);
    EXPECT_EQ(pixel(robot, h, 35, 40), 0u);         // moved along
    EXPECT_EQ(pixel(robot, h, 41, 40), 0xFFFFFFu);  // beyond the moved block
    // Erasing the uncovered strips whitens 5,20 and 15,3, while 15,20 lies inside the moved block
    // and stays black.
    robot.wait_idle();                              // the uncovered strip is erased
    EXPECT_EQ(pixel(robot, h, 5, 20), 0xFFFFFFu);
    EXPECT_EQ(pixel(robot, h, 15, 3), 0xFFFFFFu);
    EXPECT_EQ(pixel(robot, h, 15, 20), 0u);
}

}  // namespace
