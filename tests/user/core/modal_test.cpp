// A modal loop (as a message box or dialog runs) driven by the robot: each
// scripted step runs when the loop waits for input.
#include <gtest/gtest.h>

#include "platform/user/robot/robot.h"
#include "recorder.h"

namespace {

class Modal : public ::testing::Test {
protected:
    void SetUp() override { test::reset(); }
    void TearDown() override { test::reset(); }
};

// A small modal box: a popup owned by `owner` with an "OK" child; the owner is
// disabled while it runs. Answers IDOK when OK was clicked.
int run_box(HWND owner, HWND* box_out) {
    const char* cls = test::recording_class();
    HWND box = CreateWindow(cls, "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100,
                            owner, 0, 1, nullptr);
    HWND ok = CreateWindow(cls, "OK", WS_CHILD | WS_VISIBLE | WS_BORDER, 70, 40, 60, 24, box,
                           static_cast<HMENU>(IDOK), 1, nullptr);
    *box_out = box;
    int result = 0;
    test::hook() = [&](HWND h, UINT msg, WPARAM, LPARAM, bool&) -> LRESULT {
        if (h == ok && msg == WM_LBUTTONUP) result = IDOK;
        return 0;
    };
    EnableWindow(owner, FALSE);
    MSG m;
    while (result == 0 && GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    EnableWindow(owner, TRUE);
    DestroyWindow(box);
    test::hook() = nullptr;
    return result;
}

TEST_F(Modal, ScriptedStepsDriveAModalLoop) {
    const char* cls = test::recording_class();
    HWND owner = CreateWindow(cls, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, 0, 0,
                              1, nullptr);
    user::Robot robot;
    HWND box = 0;
    size_t beeps = robot.beeps().size();
    bool owner_heard = false;
    robot
        .then([&] {
            // The box is up and active; the owner is disabled: a click on it only beeps.
            EXPECT_EQ(GetActiveWindow(), box);
            EXPECT_FALSE(IsWindowEnabled(owner));
            robot.click(owner, POINT{5, 5});
            // Messages posted to the owner are still handled meanwhile.
            PostMessage(owner, WM_USER + 42, 0, 0);
        })
        .then([&] {
            owner_heard = !test::only({WM_USER + 42}).empty();
            robot.click(robot.find_control(box, "OK"));
        });
    EXPECT_EQ(run_box(owner, &box), IDOK);
    EXPECT_TRUE(robot.script_done());
    EXPECT_TRUE(owner_heard);
    EXPECT_EQ(robot.beeps().size(), beeps + 1);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(GetActiveWindow(), owner);  // activation went back to the owner
}

}  // namespace
