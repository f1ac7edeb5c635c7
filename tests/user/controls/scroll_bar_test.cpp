// Scroll-bar controls and the scroll bars of windows: ranges and positions,
// and what presses and keys tell the owner.
#include "control_harness.h"

namespace {

using test::ControlHarness;

class ScrollBars : public ControlHarness {};

TEST_F(ScrollBars, ControlRangeAndPosition) {
    HWND sb = control("scrollbar", "", SBS_VERT, 10, 10, 17, 150, 3);
    int lo = -1, hi = -1;
    GetScrollRange(sb, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    SetScrollRange(sb, SB_CTL, 10, 50, TRUE);
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 30, TRUE), 10);
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 99, TRUE), 30);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 50);  // kept within the range
    GetScrollRange(sb, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 50);
}

TEST_F(ScrollBars, ControlPressesAndKeysTellTheParent) {
    HWND sb = control("scrollbar", "", SBS_VERT | WS_TABSTOP, 10, 10, 17, 150, 3);
    SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
    SetScrollPos(sb, SB_CTL, 5, TRUE);
    struct Press {
        int y;
        WPARAM code;
    } const presses[] = {{3, SB_LINEUP}, {146, SB_LINEDOWN}, {25, SB_PAGEUP}, {130, SB_PAGEDOWN}};
    for (const Press& p : presses) {
        heard().clear();
        robot_->click(sb, POINT{8, p.y});
        robot_->wait_idle();
        ASSERT_EQ(heard().size(), 2u) << p.y;
        EXPECT_EQ(heard()[0].msg, WM_VSCROLL);
        EXPECT_EQ(heard()[0].wp, p.code) << p.y;
        EXPECT_EQ(heard()[0].high, sb);
        EXPECT_EQ(heard()[1].wp, SB_ENDSCROLL);
    }
    struct Key {
        const char* key;
        WPARAM code;
    } const keys[] = {{"Up", SB_LINEUP},     {"Down", SB_LINEDOWN}, {"PgUp", SB_PAGEUP},
                      {"PgDn", SB_PAGEDOWN}, {"Home", SB_TOP},      {"End", SB_BOTTOM}};
    SetFocus(sb);
    for (const Key& k : keys) {
        heard().clear();
        robot_->press(k.key);
        robot_->wait_idle();
        ASSERT_FALSE(heard().empty()) << k.key;
        EXPECT_EQ(heard()[0].wp, k.code) << k.key;
    }
}

TEST_F(ScrollBars, WindowBarsHideWithAnEmptyRangeAndTellTheWindow) {
    HWND w = control("listbox", "", WS_BORDER, 10, 10, 100, 100, 4);
    (void)w;
    // A plain window with both bars: the default range is 0 to 100.
    HWND plain = CreateWindow("ControlParent", "Bars",
                              WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 50, 50,
                              200, 150, 0, 0, 1, nullptr);
    robot_->wait_idle();
    int lo = -1, hi = -1;
    GetScrollRange(plain, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 100);
    RECT before, after;
    GetClientRect(plain, &before);
    SetScrollRange(plain, SB_VERT, 0, 0, TRUE);
    GetClientRect(plain, &after);
    EXPECT_FALSE(GetWindowLong(plain, GWL_STYLE) & WS_VSCROLL);
    EXPECT_GT(after.right, before.right);
    ShowScrollBar(plain, SB_VERT, TRUE);
    EXPECT_TRUE(GetWindowLong(plain, GWL_STYLE) & WS_VSCROLL);
    SetScrollRange(plain, SB_HORZ, 0, 4, TRUE);
    heard().clear();
    RECT wr;
    GetWindowRect(plain, &wr);
    // The right arrow of the horizontal bar, at the bottom left of the size box.
    int box = GetSystemMetrics(SM_CXVSCROLL);
    robot_->click(
        POINT{wr.right - box - box / 2 - 2, wr.bottom - 4 - GetSystemMetrics(SM_CYFRAME) + 3});
    robot_->wait_idle();
    ASSERT_FALSE(heard().empty());
    EXPECT_EQ(heard()[0].msg, WM_HSCROLL);
    EXPECT_EQ(heard()[0].wp, SB_LINEDOWN);
    EXPECT_EQ(heard()[0].high, 0);
}

}  // namespace
