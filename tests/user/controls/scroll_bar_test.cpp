// Scroll-bar controls and the scroll bars of windows: ranges and positions,
// and what presses and keys tell the owner.
#include <functional>

#include "control_harness.h"
#include "platform/user/message_queue.h"
#include "support/hang_guard.h"

namespace {

using test::ControlHarness;

// Scroll-bar tests need no helpers beyond the harness.
class ScrollBars : public ControlHarness {};

TEST_F(ScrollBars, ControlRangeAndPosition) {
    HWND sb = control("scrollbar", "", SBS_VERT, 10, 10, 17, 150, 3);
    int lo = -1, hi = -1;
    GetScrollRange(sb, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    // A new scroll-bar control starts with a range of 0 to 0.
    EXPECT_EQ(hi, 0);
    SetScrollRange(sb, SB_CTL, 10, 50, TRUE);
    // SetScrollPos returns the previous position. Setting the range 10 to 50 had already moved the
    // position from 0 up to 10, and 99 is clamped to 50.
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
        // Each press gives exactly its code, then SB_ENDSCROLL once the button comes up.
        ASSERT_EQ(heard().size(), 2u) << p.y;
        EXPECT_EQ(heard()[0].msg, WM_VSCROLL);
        EXPECT_EQ(heard()[0].wp, p.code) << p.y;
        // For a scroll-bar control, high carries the bar's handle.
        EXPECT_EQ(heard()[0].high, sb);
        EXPECT_EQ(heard()[1].wp, SB_ENDSCROLL);
    }
    struct Key {
        const char* key;
        WPARAM code;
    } const keys[] = {{"Up", SB_LINEUP},     {"Down", SB_LINEDOWN}, {"PgUp", SB_PAGEUP},
                      {"PgDn", SB_PAGEDOWN}, {"Home", SB_TOP},      {"End", SB_BOTTOM}};
    SetFocus(sb);
    // With the focus on the bar, each key's code comes first; later entries are not checked.
    for (const Key& k : keys) {
        heard().clear();
        robot_->press(k.key);
        robot_->wait_idle();
        ASSERT_FALSE(heard().empty()) << k.key;
        EXPECT_EQ(heard()[0].wp, k.code) << k.key;
    }
}

TEST_F(ScrollBars, DraggingTheThumbTracksThenSetsThePosition) {
    HWND sb = control("scrollbar", "", SBS_VERT, 10, 10, 17, 160, 3);
    SetScrollRange(sb, SB_CTL, 0, 100, FALSE);
    SetScrollPos(sb, SB_CTL, 0, TRUE);
    // 17 pixels down is the end of the up arrow; 8 more is inside the thumb at position 0.
    POINT at{8, 17 + 8};  // the thumb, just below the up arrow
    ClientToScreen(sb, &at);
    // Pushes raw input straight into the queue, so all five events are waiting before the program
    // handles any of them.
    auto mouse = [](backend::InputEvent::Kind kind, POINT pt) {
        backend::InputEvent e;
        e.kind = kind;
        e.pt = pt;
        user::MessageQueue::instance().push_input(e);
    };
    using Kind = backend::InputEvent::Kind;
    mouse(Kind::MouseMove, at);
    mouse(Kind::ButtonDown, at);
    mouse(Kind::MouseMove, POINT{at.x, at.y + 30});
    mouse(Kind::MouseMove, POINT{at.x, at.y + 200});  // past the end
    mouse(Kind::ButtonUp, POINT{at.x, at.y + 200});
    robot_->wait_idle();
    std::vector<WPARAM> codes;
    std::vector<int> positions;
    for (const auto& h : heard()) {
        codes.push_back(h.wp);
        positions.push_back(h.low);
    }
    // The move before the press tracks nothing, so each of the two later moves gives one
    // SB_THUMBTRACK. The release gives SB_THUMBPOSITION, then SB_ENDSCROLL.
    EXPECT_EQ(codes,
              (std::vector<WPARAM>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    ASSERT_EQ(positions.size(), 4u);
    // 30 pixels of drag gives a position strictly inside the range; the move past the end is
    // clamped to 100.
    EXPECT_GT(positions[0], 0);
    EXPECT_LT(positions[0], 100);
    EXPECT_EQ(positions[1], 100);
    EXPECT_EQ(positions[2], 100);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0);  // the owner moves the thumb, not the press
}

TEST_F(ScrollBars, AThumbDragEndsWhenTheButtonComesUpHoweverItArrives) {
    HWND sb = control("scrollbar", "", SBS_VERT, 10, 10, 17, 160, 3);
    SetScrollRange(sb, SB_CTL, 0, 100, FALSE);
    POINT at{8, 17 + 8};  // the thumb
    ClientToScreen(sb, &at);
    const POINT below{at.x, at.y + 40};
    SetFocus(parent_);
    struct Case {
        const char* name;
        std::function<void()> on_track;  // what the owner does when it hears the thumb move
        std::function<void()> queued;    // queued after the press and the move
        std::function<void()> later;     // queued when the program next waits
    };
    // Each case ends the drag differently. In the first, the owner repaints on the first track and
    // the release comes later. In the second, a Shift key press waits in the queue ahead of the
    // release. In the third, the owner removes every mouse message itself, including the release
    // already queued.
    const Case cases[] = {
        {"the owner repaints and the release comes later",
         [&] { InvalidateRect(parent_, nullptr, TRUE); }, nullptr,
         [&] { robot_->button_up(below); }},
        {"a key waits ahead of the release", nullptr,
         [&] {
             robot_->press(VK_SHIFT);
             robot_->button_up(below);
         },
         nullptr},
        {"the owner reads the release itself",
         [&] {
             MSG m;
             while (PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
             }
         },
         [&] { robot_->button_up(below); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::HangGuard guard(10, c.name);
        SetScrollPos(sb, SB_CTL, 0, TRUE);
        heard().clear();
        bool tracked = false;
        // Acts only on the first SB_THUMBTRACK, so a repaint or drain that leads to more tracking
        // does not run again.
        on_scroll() = [&](UINT, WPARAM code) {
            if (code != SB_THUMBTRACK || tracked) return;
            tracked = true;
            if (c.on_track) c.on_track();
        };
        robot_->move_to(at);
        robot_->button_down(at);
        robot_->move_to(below);
        if (c.queued) c.queued();
        if (c.later) robot_->then(c.later);
        robot_->wait_idle();
        on_scroll() = nullptr;
        EXPECT_TRUE(robot_->script_done());
        EXPECT_EQ(GetCapture(), 0);
        ASSERT_GE(heard().size(), 3u);
        EXPECT_EQ(heard()[0].wp, SB_THUMBTRACK);
        EXPECT_EQ(heard()[heard().size() - 2].wp, SB_THUMBPOSITION);
        // With a single move, the final position equals the first tracked one.
        EXPECT_EQ(heard()[heard().size() - 2].low, heard()[0].low);
        EXPECT_EQ(heard().back().wp, SB_ENDSCROLL);
        // The program goes on hearing the mouse.
        heard().clear();
        // y 155 is the down arrow of the 160-pixel bar. A line step there proves that capture was
        // released and the mouse reaches the bar again.
        robot_->click(sb, POINT{8, 155});
        robot_->wait_idle();
        ASSERT_FALSE(heard().empty());
        EXPECT_EQ(heard()[0].wp, SB_LINEDOWN);
    }
}

TEST_F(ScrollBars, AnArrowHeldDownRepeatsAfterAMomentUntilTheButtonComesUp) {
    test::HangGuard guard(10, "holding a scroll bar's arrow");
    HWND sb = control("scrollbar", "", SBS_VERT, 10, 10, 17, 150, 3);
    SetScrollRange(sb, SB_CTL, 0, 100, FALSE);
    SetScrollPos(sb, SB_CTL, 50, TRUE);
    POINT arrow{8, 146};
    ClientToScreen(sb, &arrow);
    int steps = 0;
    // The release is sent from inside the fourth SB_LINEDOWN, so exactly four steps come before
    // SB_ENDSCROLL.
    on_scroll() = [&](UINT, WPARAM code) {
        if (code == SB_LINEDOWN && ++steps == 4) robot_->button_up(arrow);
    };
    const DWORD start = GetTickCount();
    robot_->move_to(arrow);
    robot_->button_down(arrow);
    robot_->wait_idle();
    on_scroll() = nullptr;
    std::vector<WPARAM> codes;
    for (const auto& h : heard())
        codes.push_back(h.wp);
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN,
                                          SB_ENDSCROLL}));
    // Counted from before the press, so four steps in at least 300 ms shows that the repeat did
    // not start at once.
    EXPECT_GE(GetTickCount() - start, 300u);  // the first repeat waits a moment
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBars, WindowBarsHideWithAnEmptyRangeAndTellTheWindow) {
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
    // Hiding the vertical bar with an empty range clears WS_VSCROLL and widens the client area.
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
    // A window's own bar reports no control in high, unlike the scroll-bar control.
    EXPECT_EQ(heard()[0].high, 0);
}

TEST_F(ScrollBars, DrawingAWindowsBarsLeavesItsClientAreaAlone) {
    HWND plain = CreateWindow("ControlParent", "Bars",
                              WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 50, 50,
                              200, 150, 0, 0, 1, nullptr);
    robot_->wait_idle();
    RECT c;
    GetClientRect(plain, &c);
    RECT wr;
    GetWindowRect(plain, &wr);
    // The client's last column and row, next to the bars that reach over them.
    const POINT edges[] = {{c.right - 1, c.bottom / 2}, {c.right / 2, c.bottom - 1}};
    auto client_pixel = [&](POINT p) {
        ClientToScreen(plain, &p);
        // The screenshot is in window coordinates, hence the offset by the window's corner; the
        // mask keeps only the low 24 colour bits.
        return robot_->screenshot(plain).pixel(p.x - wr.left, p.y - wr.top) & 0xFFFFFF;
    };
    SetScrollPos(plain, SB_VERT, 50, TRUE);  // the frame is drawn after the client
    SetScrollPos(plain, SB_HORZ, 50, TRUE);
    for (POINT p : edges)
        EXPECT_EQ(client_pixel(p), 0xFFFFFFu) << p.x << "," << p.y;  // COLOR_WINDOW
}

}  // namespace
