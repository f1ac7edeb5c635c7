// The seams the shared desktop uses: handles, messages for other programs,
// and file descriptors the message loop's wait watches.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/user/desktop_seam.h"
#include "platform/user/robot/robot.h"
#include "recorder.h"

namespace {

// Each test starts and ends with the recorder's log and hook cleared and with every leftover
// top-level window destroyed.
class Seams : public ::testing::Test {
protected:
    void SetUp() override { test::reset(); }
    void TearDown() override {
        // A default-constructed seam drops the lambdas this test installed; several of them
        // capture the test's locals by reference, so they must not outlive the test.
        user::desktop_seam() = user::DesktopSeam{};
        test::reset();
    }
};

TEST_F(Seams, MessagesForOtherProgramsLeaveThroughTheSeam) {
    std::vector<std::pair<HWND, UINT>> posted;
    // The broadcast below is also expected to come through here, with HWND_BROADCAST itself as the
    // handle, after the direct post to the remote handle.
    user::desktop_seam().post_remote = [&](HWND h, UINT m, WPARAM, LPARAM) {
        posted.emplace_back(h, m);
        return true;
    };
    // Writes the reply through `r`. For WM_USER + 2 it writes 7, which is the value SendMessage is
    // expected to return below.
    user::desktop_seam().send_remote = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = m == WM_USER + 2 ? 7 : 0;
        return true;
    };
    // Only handles this predicate accepts count as remote, so IsWindow is expected to report
    // 0x7770 as a window even though no local window has that handle.
    user::desktop_seam().is_remote = [](HWND h) { return h == 0x7770; };
    user::desktop_seam().find_remote = [](LPCSTR cls, LPCSTR title) -> HWND {
        return cls && title && std::string(cls) == "SampleServer" && std::string(title) == "Server"
                   ? 0x7770
                   : 0;
    };
    EXPECT_TRUE(PostMessage(0x7770, WM_USER + 1, 0, 0));
    EXPECT_EQ(SendMessage(0x7770, WM_USER + 2, 0, 0), 7);
    EXPECT_TRUE(IsWindow(0x7770));
    EXPECT_EQ(FindWindow("SampleServer", "Server"), 0x7770);
    HWND local =
        CreateWindow(test::recording_class(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);
    test::log().clear();
    PostMessage(HWND_BROADCAST, WM_USER + 3, 0, 0);
    // The local window's copy of the broadcast is posted, so it is checked only after the robot's
    // wait_idle returns.
    user::Robot robot;
    robot.wait_idle();
    ASSERT_EQ(test::only({WM_USER + 3}).size(), 1u);  // the local window heard it too
    EXPECT_EQ(test::only({WM_USER + 3})[0].first, local);
    std::vector<std::pair<HWND, UINT>> want = {{0x7770, WM_USER + 1},
                                               {HWND_BROADCAST, WM_USER + 3}};
    EXPECT_EQ(posted, want);
}

TEST_F(Seams, WindowHandlesComeFromTheInstalledAllocator) {
    std::vector<HWND> given, returned;
    HWND next = 0x4000;
    // Handles count up from 0x4000. CreateWindow is expected to take exactly one handle, and
    // DestroyWindow is expected to give that same one back through release_handle.
    user::desktop_seam().allocate_handle = [&] {
        given.push_back(next);
        return next++;
    };
    user::desktop_seam().release_handle = [&](HWND h) { returned.push_back(h); };
    HWND h =
        CreateWindow(test::recording_class(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(h, given[0]);
    DestroyWindow(h);
    EXPECT_EQ(returned, given);
}

TEST_F(Seams, TheWaitWatchesAddedDescriptors) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    HWND h =
        CreateWindow(test::recording_class(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);
    // Runs once fds[0] is readable and turns the byte it reads into a message offset: writing 0x05
    // posts WM_USER + 5 to h.
    int id = user::add_wait_source(fds[0], [&] {
        char c;
        if (read(fds[0], &c, 1) == 1) PostMessage(h, WM_USER + c, 0, 0);
    });
    ASSERT_NE(id, 0);
    ASSERT_EQ(write(fds[1], "\x05", 1), 1);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));  // blocks until the descriptor is readable
    EXPECT_EQ(m.hwnd, h);
    EXPECT_EQ(m.message, WM_USER + 5);
    // Removing the same id a second time fails. Adding descriptor -1 is refused with id 0, which
    // is why id 0 is the failure checked above.
    EXPECT_TRUE(user::remove_wait_source(id));
    EXPECT_FALSE(user::remove_wait_source(id));
    EXPECT_EQ(user::add_wait_source(-1, [] {}), 0);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
