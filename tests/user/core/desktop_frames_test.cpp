// What the layer tells a desktop about its windows' frames, what it takes from
// a window manager's buttons, and the icons it draws with own frames.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/backend/headless_screen.h"
#include "platform/user/message_queue.h"
#include "platform/user/robot/robot.h"
#include "recorder.h"
#include "support/reviewed_picture.h"

namespace {

// A screen that remembers how each window is framed, and may ask for the
// layer's own frames.
class FramesScreen : public backend::HeadlessScreen {
public:
    explicit FramesScreen(bool own) : HeadlessScreen(640, 480), own_(own) {}
    void set_frame(backend::WindowId id, const backend::NativeFrame& f) override { frames[id] = f; }
    bool own_frames() const override { return own_; }
    std::map<backend::WindowId, backend::NativeFrame> frames;

private:
    bool own_;
};

class DesktopFrames : public ::testing::Test {
protected:
    FramesScreen& install(bool own) {
        auto s = std::make_unique<FramesScreen>(own);
        FramesScreen* raw = s.get();
        backend::set_screen(std::move(s));
        return *raw;
    }
    void SetUp() override { test::reset(); }
    void TearDown() override {
        test::reset();
        backend::set_screen(std::make_unique<backend::HeadlessScreen>(1024, 768));
    }
    static void news(backend::InputEvent::Kind kind, HWND h) {
        backend::InputEvent e;
        e.kind = kind;
        e.window = static_cast<backend::WindowId>(h);
        user::MessageQueue::instance().push_input(e);
    }
    static int sys_commands(WPARAM command) {
        int n = 0;
        for (const test::Received& r : test::log())
            if (r.msg == WM_SYSCOMMAND && (r.wp & 0xFFF0) == command) ++n;
        return n;
    }
    user::Robot robot;
};

TEST_F(DesktopFrames, TheButtonsFollowTheStylesAndTheSystemMenu) {
    FramesScreen& screen = install(false);
    HWND main = CreateWindow(test::recording_class(), "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                             0, 300, 200, 0, 0, 1, nullptr);
    HWND dialog =
        CreateWindow(test::recording_class(), "Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 20, 20,
                     200, 100, main, 0, 1, nullptr);
    DeleteMenu(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND);
    ShowWindow(dialog, SW_SHOW);
    robot.wait_idle();
    const backend::NativeFrame& m = screen.frames[static_cast<backend::WindowId>(main)];
    EXPECT_TRUE(m.minimize_box && m.maximize_box && m.close_box && m.resizable);
    const backend::NativeFrame& d = screen.frames[static_cast<backend::WindowId>(dialog)];
    EXPECT_FALSE(d.minimize_box || d.maximize_box || d.close_box || d.resizable);

    // Whatever a window manager still offers, the window takes only what its
    // styles and system menu allow.
    test::log().clear();
    news(backend::InputEvent::Kind::WindowClose, dialog);
    news(backend::InputEvent::Kind::WindowMinimize, dialog);
    news(backend::InputEvent::Kind::WindowMaximize, dialog);
    robot.wait_idle();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsIconic(dialog));
    EXPECT_EQ(sys_commands(SC_CLOSE) + sys_commands(SC_MINIMIZE) + sys_commands(SC_MAXIMIZE), 0);
    news(backend::InputEvent::Kind::WindowMinimize, main);
    robot.wait_idle();
    EXPECT_EQ(sys_commands(SC_MINIMIZE), 1);
    EXPECT_TRUE(IsIconic(main));
}

TEST_F(DesktopFrames, WithOwnFramesAMinimizedWindowIsItsIconWithTheTitleUnder) {
    install(true);
    HWND h = CreateWindow(test::recording_class(), "Query Editor - [UNTITLED]",
                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, 0, 0, 1, nullptr);
    ShowWindow(h, SW_MINIMIZE);
    robot.wait_idle();
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_LE(r.bottom, 480);  // along the bottom, inside the screen
    EXPECT_GE(r.top, 480 - 100);
    EXPECT_GT(r.bottom - r.top, GetSystemMetrics(SM_CYICON));  // the title's lines
    std::string problem =
        test::compare_with_reviewed(robot.screenshot(h), "tests/user/core/golden/icon_with_title");
    EXPECT_TRUE(problem.empty()) << problem;
    // A double click opens it again.
    robot.double_click(POINT{r.left + (r.right - r.left) / 2, r.top + 10});
    robot.wait_idle();
    EXPECT_FALSE(IsIconic(h));
}

}  // namespace

namespace {

// A key whose character comes on its own, as a desktop's text input sends it.
void typed_key(UINT vk, char ch) {
    backend::InputEvent down;
    down.kind = backend::InputEvent::Kind::KeyDown;
    down.vk = vk;
    down.makes_char = false;
    user::MessageQueue::instance().push_input(down);
    backend::InputEvent c;
    c.kind = backend::InputEvent::Kind::Char;
    c.ch = static_cast<BYTE>(ch);
    user::MessageQueue::instance().push_input(c);
    backend::InputEvent up = down;
    up.kind = backend::InputEvent::Kind::KeyUp;
    user::MessageQueue::instance().push_input(up);
}

}  // namespace

TEST_F(DesktopFrames, TheOnlyWindowMinimizedStaysActiveAndHearsTheKeyboard) {
    install(true);
    HWND h = CreateWindow(test::recording_class(), "Alone", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                          40, 300, 200, 0, 0, 1, nullptr);
    robot.wait_idle();
    ASSERT_EQ(GetFocus(), h);
    SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    robot.wait_idle();
    EXPECT_TRUE(IsIconic(h));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), HWND{0});  // an icon has no focus
    // Alt+Space, then R as a desktop types it: its system menu's Restore.
    robot.press("Alt+Space");
    typed_key('R', 'r');
    robot.wait_idle();
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(GetFocus(), h);  // opened, it takes the keyboard again
}

TEST_F(DesktopFrames, AnotherProgramTakingTheFocusDeactivatesAndAClickActivatesAgain) {
    install(true);
    HWND h = CreateWindow(test::recording_class(), "Mine", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                          300, 200, 0, 0, 1, nullptr);
    robot.wait_idle();
    ASSERT_EQ(GetActiveWindow(), h);
    test::log().clear();
    news(backend::InputEvent::Kind::WindowDeactivate, h);
    robot.wait_idle();
    EXPECT_EQ(GetActiveWindow(), HWND{0});
    EXPECT_EQ(GetFocus(), HWND{0});
    auto got = test::only({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP});
    std::vector<std::pair<HWND, UINT>> want = {
        {h, WM_NCACTIVATE}, {h, WM_ACTIVATE}, {h, WM_ACTIVATEAPP}};
    EXPECT_EQ(got, want);
    robot.click(h, POINT{20, 20});
    robot.wait_idle();
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
}
