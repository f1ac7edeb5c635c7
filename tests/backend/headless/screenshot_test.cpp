// A small window with a caption, text and an icon, drawn by the window
// manager and the drawing layer and composed by the headless screen, compared
// with a reviewed picture.
#include <gtest/gtest.h>

#include "platform/user/robot/robot.h"
#include "support/reviewed_picture.h"
#include "windows.h"

namespace {

LRESULT sample_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        DrawIcon(dc, 8, 8, LoadIcon(0, IDI_ASTERISK));
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 52, 10, "Query Editor", 12);
        RECT r{52, 30, 230, 80};
        DrawText(dc, "Rows: 3, time 0.25 s", -1, &r, DT_LEFT | DT_WORDBREAK);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

TEST(Screenshot, SmallWindowWithTextAndIcon) {
    WNDCLASS wc{};
    wc.lpfnWndProc = sample_proc;
    wc.hInstance = 1;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "Sample";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND h = CreateWindow("Sample", "Sample",
                          WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 20,
                          20, 240, 100, 0, 0, 1, nullptr);
    ASSERT_NE(h, 0);
    user::Robot robot;
    robot.wait_idle();
    std::string problem = test::compare_with_reviewed(robot.screenshot(h),
                                                      "tests/backend/headless/golden/small_window");
    EXPECT_TRUE(problem.empty()) << problem;
    DestroyWindow(h);
}

}  // namespace
