// The queue: posted and sent messages, quitting, peeking, dropped messages of
// destroyed windows, and timers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/user/robot/robot.h"
#include "recorder.h"
#include "support/hang_guard.h"

namespace {

// SetUp and TearDown both call test::reset, so each test starts with no windows, an empty queue,
// an empty log and no hook.
class Messages : public ::testing::Test {
protected:
    void SetUp() override { test::reset(); }
    void TearDown() override { test::reset(); }
    HWND make() {
        // Windows of the recording class log each message they receive in test::log().
        return CreateWindow(test::recording_class(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1,
                            nullptr);
    }
};

TEST_F(Messages, SentArriveAtOncePostedWhenTheLoopGetsThere) {
    HWND h = make();
    // Drops the creation messages so the log indexes below count only the two user messages.
    test::log().clear();
    PostMessage(h, WM_USER + 1, 1, 10);
    // The sent message reaches the procedure before SendMessage returns, while the posted one
    // still waits; DefWindowProc answers a user message with 0.
    EXPECT_EQ(SendMessage(h, WM_USER + 2, 2, 20), 0);
    ASSERT_EQ(test::log().size(), 1u);
    EXPECT_EQ(test::log()[0].msg, WM_USER + 2);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.hwnd, h);
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(m.lParam, 10);
    EXPECT_NE(m.time, 0u);
    // Only dispatch hands the posted message to the procedure, making it the second log entry.
    DispatchMessage(&m);
    ASSERT_EQ(test::log().size(), 2u);
    EXPECT_EQ(test::log()[1].msg, WM_USER + 1);
}

TEST_F(Messages, PostedMessagesKeepTheirOrderAndFilters) {
    HWND a = make();
    HWND b = make();
    // Posts WM_USER+0 to a, WM_USER+1 to b and WM_USER+2 to a.
    for (UINT i = 0; i < 3; ++i)
        PostMessage(i == 1 ? b : a, WM_USER + i, 0, 0);
    MSG m;
    // PM_NOREMOVE leaves the head in place, which is why the last unfiltered peek still finds
    // WM_USER+0.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 0);
    // A window filter passes over a's earlier message without changing the order of the rest.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));  // only b's
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 2, WM_USER + 2, PM_REMOVE));  // only that number
    EXPECT_EQ(m.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 0);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Messages, QuitEndsGetMessageAfterThePostedOnes) {
    HWND h = make();
    PostMessage(h, WM_USER, 0, 0);
    // Quit is posted after WM_USER yet is seen only once the posted messages are gone; its exit
    // code 3 comes back in wParam.
    PostQuitMessage(3);
    MSG m;
    EXPECT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    // GetMessage returns false on WM_QUIT but still fills in the message.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3);
}

TEST_F(Messages, ADestroyedWindowsMessagesAreDropped) {
    HWND gone = make();
    HWND stays = make();
    PostMessage(gone, WM_USER + 1, 0, 0);
    PostMessage(stays, WM_USER + 2, 0, 0);
    PostMessage(gone, WM_USER + 3, 0, 0);
    // Destruction drops WM_USER+1 and WM_USER+3 from the queue; after it, posting fails and
    // sending yields 0.
    DestroyWindow(gone);
    EXPECT_FALSE(PostMessage(gone, WM_USER + 4, 0, 0));
    EXPECT_EQ(SendMessage(gone, WM_USER + 5, 0, 0), 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, stays);
    EXPECT_EQ(m.message, WM_USER + 2);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Messages, MessagesForOtherProgramsFailWithoutADesktop) {
    EXPECT_FALSE(PostMessage(0x7770, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(0x7770, WM_USER, 0, 0), 0);
    EXPECT_TRUE(PostMessage(HWND_BROADCAST, WM_USER, 0, 0));
}

TEST_F(Messages, ATimerKilledInItsHandlerFiresOnce) {
    HWND h = make();
    int ticks = 0;
    // The hook kills the timer in its first WM_TIMER and sets handled so DefWindowProc never sees
    // it.
    test::hook() = [&](HWND hw, UINT msg, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
        if (msg != WM_TIMER) return 0;
        EXPECT_EQ(wp, 176);
        ++ticks;
        KillTimer(hw, 176);
        handled = true;
        return 0;
    };
    ASSERT_EQ(SetTimer(h, 176, 5, nullptr), 176);
    user::Robot robot;
    // After the first tick, 30 ms covers several 5 ms periods and wait_idle dispatches any tick
    // still queued, so a second tick would show in the count.
    ASSERT_TRUE(robot.wait_until([&] { return ticks > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    robot.wait_idle();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(KillTimer(h, 176));
}

TEST_F(Messages, ATimerHasAtMostOneTickWaiting) {
    HWND h = make();
    SetTimer(h, 1, 200, nullptr);
    // About three 200 ms periods pass, yet only one WM_TIMER is queued for the timer.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // several periods pass
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.hwnd, h);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    KillTimer(h, 1);
}

TEST_F(Messages, TimerProceduresAreCalledByDispatch) {
    // Static because the callback is a captureless lambda turned into a function pointer; it is
    // set to 0 again on each run.
    static int called = 0;
    called = 0;
    // With no window the id passed is not used, so the returned id is the one to kill.
    UINT id = SetTimer(0, 0, 1, [](HWND, UINT msg, UINT, DWORD) {
        if (msg == WM_TIMER) ++called;
    });
    ASSERT_NE(id, 0);
    user::Robot robot;
    EXPECT_TRUE(robot.wait_until([] { return called > 0; }));
    KillTimer(0, id);
}

TEST_F(Messages, ScriptedStepsRunWhenTheProgramWaits) {
    HWND h = make();
    std::vector<int> order;
    user::Robot robot;
    // Each step runs when the loop waits: step 1 posts, the loop handles WM_USER+9 before waiting
    // again, and only then step 2 posts quit, giving 1, 9, 2.
    robot
        .then([&] {
            order.push_back(1);
            PostMessage(h, WM_USER + 9, 0, 0);
        })
        .then([&] {
            order.push_back(2);
            PostQuitMessage(0);
        });
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        if (m.message == WM_USER + 9) order.push_back(9);
        DispatchMessage(&m);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 9, 2}));
    EXPECT_TRUE(robot.script_done());
}

TEST_F(Messages, AMouseOnlyLoopReadsPastKeysAndWaitsForNewInputWhilePaintIsDue) {
    // The way a loop that follows the mouse reads its input: only mouse
    // messages, waiting for more in between.
    auto next_mouse_message = [] {
        MSG m;
        // Only mouse messages match the filter; WaitMessage must return on new input even while a
        // skipped key or a due paint stays pending, or this loops forever.
        while (!PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
            WaitMessage();
        return m.message;
    };
    test::HangGuard guard(10, "a mouse-only loop");
    HWND h = CreateWindow(test::recording_class(), "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100,
                          0, 0, 1, nullptr);
    SetFocus(h);
    user::Robot robot;
    // Dispatches the creation and activation messages so the queue holds only the robot's input.
    robot.wait_idle();
    // A key ahead of the mouse stays for a later loop.
    POINT in_client{20, 20};
    ClientToScreen(h, &in_client);
    // The Shift press is queued ahead of the click's move, down and up, so the mouse-only reads
    // pass over it and the later unfiltered peek finds WM_KEYDOWN.
    robot.press(VK_SHIFT);
    robot.click(in_client);
    EXPECT_EQ(next_mouse_message(), WM_MOUSEMOVE);
    EXPECT_EQ(next_mouse_message(), WM_LBUTTONDOWN);
    EXPECT_EQ(next_mouse_message(), WM_LBUTTONUP);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    robot.wait_idle();
    // A window waiting to be painted does not keep the loop from waiting for
    // the mouse (nor the person from moving it).
    InvalidateRect(h, nullptr, TRUE);
    // WM_PAINT is now due but outside the mouse filter; the robot's step runs when the loop waits
    // and supplies the move.
    robot.then([&] { robot.move_to(in_client); });
    EXPECT_EQ(next_mouse_message(), WM_MOUSEMOVE);
    EXPECT_TRUE(robot.script_done());
    robot.wait_idle();
    // Nor does a key that the loop passes over.
    robot.press(VK_SHIFT);
    robot.then([&] { robot.move_to(in_client); });
    EXPECT_EQ(next_mouse_message(), WM_MOUSEMOVE);
    EXPECT_TRUE(robot.script_done());
}

}  // namespace

namespace {

TEST_F(Messages, ARobotGoneLeavesTheEarlierOneDriving) {
    user::Robot outer;
    int ran = 0;
    outer.then([&] {
        ++ran;
        PostQuitMessage(0);
    });
    {
        user::Robot inner;  // made and gone again
    }
    MSG m;
    while (GetMessage(&m, 0, 0, 0))
        DispatchMessage(&m);
    EXPECT_EQ(ran, 1);
}

}  // namespace
