// A small window with a caption, text and an icon, drawn by the window
// manager and the drawing layer and composed by the headless screen, compared
// pixel for pixel with a reviewed picture.
//
// On a mismatch the picture taken is written to the build tree as
// NAME-ACTUAL.png (the failure names the path); look at it, and when it is
// right, copy it over the reviewed one (or run with KY_ACCEPT_SCREENSHOTS=1).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gdi/png_file.h"
#include "platform/user/robot/robot.h"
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

// Compares `actual` with the reviewed picture `name`.png under the test's
// golden folder. Answers an empty string when they match.
std::string compare_with_reviewed(const gdi::Surface& actual, const std::string& name) {
    namespace fs = std::filesystem;
    fs::path reviewed = fs::path(KY_SOURCE_DIR) / "tests/backend/headless/golden" / (name + ".png");
    fs::path out_dir = fs::path(KY_BINARY_DIR) / "tests/backend/headless";
    fs::path actual_path = out_dir / (name + "-ACTUAL.png");
    if (std::getenv("KY_ACCEPT_SCREENSHOTS")) {
        gdi::write_png(actual, reviewed.string());
        return {};
    }
    std::string error;
    auto expected = gdi::read_png(reviewed.string(), &error);
    bool same =
        expected && expected->width() == actual.width() && expected->height() == actual.height();
    for (int y = 0; same && y < actual.height(); ++y)
        for (int x = 0; same && x < actual.width(); ++x)
            same = (expected->pixel(x, y) & 0xFFFFFF) == (actual.pixel(x, y) & 0xFFFFFF);
    if (same) return {};
    fs::create_directories(out_dir);
    gdi::write_png(actual, actual_path.string());
    return "the screenshot differs from " + reviewed.string() +
           (expected ? "" : " (" + error + ")") + "; it was written to " + actual_path.string();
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
    std::string problem = compare_with_reviewed(robot.screenshot(h), "small_window");
    EXPECT_TRUE(problem.empty()) << problem;
    DestroyWindow(h);
}

}  // namespace
