// KY's main scenes as a person sees them, taken on the headless screen and
// compared with reviewed pictures in golden/.
//
// Everything shown is fixed: the screen's size, the files and their DOS paths
// (the sandbox's home is C:\), and no text that follows the clock.
#include <cstdlib>

#include "shell_fixture.h"
#include "support/reviewed_picture.h"
#include "test_dba.h"

namespace test {
namespace {

// The screen is made on first use; every scene shows a VGA-sized one.
[[maybe_unused]] const int kScreenSize = setenv("KY_SCREEN", "640x480", 1);

const std::string kNul(1, '\0');

class Scenes : public KyShell {
protected:
    // Queues the first step of every scene: the frame fills the screen, and a
    // pad opened maximized is restored and tiled, so that each scene shows the
    // same frame wherever the window manager placed it.
    void settle() {
        step([] {
            MoveWindow(App().hwndFrame, 0, 0, 640, 480, TRUE);
            const HWND client = App().hwndClient;
            const HWND active = App().hwndActivePad;
            if (active != 0 && IsZoomed(active)) SendMessage(client, WM_MDIRESTORE, active, 0);
            SendMessage(client, WM_MDITILE, 0, 0);
        });
    }
};

// Takes the whole screen and compares it with golden/`name`.png.
void expect_scene(const user::Robot& robot, const std::string& name) {
    const std::string problem =
        test::compare_with_reviewed(robot.screenshot(), "tests/ky/scenes/golden/" + name);
    EXPECT_TRUE(problem.empty()) << problem;
}

TEST_F(Scenes, TwoCascadedPads) {
    write_host("ORDERS.SQL", "SELECT id, total\r\n  FROM orders\r\n WHERE total > 100");
    write_host("CUSTOMER.SQL", "SELECT company, city\r\n  FROM customers\r\n ORDER BY city");
    settle();
    command(IDM_OPEN);
    step([this] {
        robot.type("customer.sql");
        robot.press(VK_RETURN);
    });
    command(IDM_CASCADE);
    bool taken = false;
    step([&] {
        ASSERT_EQ(pads().size(), 2u);
        expect_scene(robot, "two-pads");
        taken = true;
    });
    run("ORDERS.SQL");
    EXPECT_TRUE(taken);
}

TEST_F(Scenes, OpenFileDialog) {
    write_host("ORDERS.SQL", "o");
    write_host("CUSTOMER.SQL", "c");
    write_host("NOTES.TXT", "n");
    write_host("REPORTS/MONTHLY.SQL", "m");
    setting("OpenNew", "1");
    settle();
    command(IDM_OPEN);
    bool taken = false;
    step([&] {
        EXPECT_EQ(robot.text(GetActiveWindow()), "Open File");
        expect_scene(robot, "open-file");
        taken = true;
        robot.press(VK_ESCAPE);
    });
    run();
    EXPECT_TRUE(taken);
}

TEST_F(Scenes, ErrorDialogWithExpectedTokens) {
    TestDba dba(task->instance());
    write_host("Q.SQL", "SELECT *\r\nFORM customers");
    dba.answer_next({{RecErrorText, "syntax error" + kNul},
                     {RecErrorSource, "parser" + kNul},
                     {RecErrorLine, word_bytes(2)},
                     {RecErrorSpan, word_bytes(0) + word_bytes(10) + word_bytes(4)},
                     {RecExpected, "WHERE" + kNul + "FROM" + kNul + "," + kNul + kNul}});
    bool taken = false;
    settle();
    step([this] { robot.press("Ctrl+X"); });
    step([&] {
        EXPECT_EQ(robot.text(GetActiveWindow()), "Query Editor");
        expect_scene(robot, "error-dialog");
        taken = true;
        robot.press(VK_RETURN);
    });
    run("Q.SQL");
    EXPECT_TRUE(taken);
}

TEST_F(Scenes, ClosePromptOfAChangedPad) {
    write_host("ORDERS.SQL", "SELECT id, total FROM orders");
    setting("WarnOnClose", "1");
    settle();
    bool taken = false;
    step([this] {
        SendMessage(App().hwndActiveEdit, EM_SETSEL, 0, MAKELPARAM(28, 28));
        robot.type(" WHERE total > 100");
    });
    step([this] { robot.press("Ctrl+F4"); });
    step([&] {
        expect_scene(robot, "close-prompt");
        taken = true;
    });
    expect_box(IDNO);
    run("ORDERS.SQL");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "'C:\\ORDERS.SQL' has been changed. Save file before closing?");
    EXPECT_TRUE(taken);
}

TEST_F(Scenes, EditMenuWithNothingSelected) {
    write_host("ORDERS.SQL", "SELECT id, total FROM orders");
    settle();
    step([] {
        OpenClipboard(App().hwndFrame);
        EmptyClipboard();
        CloseClipboard();
    });
    step([this] { robot.press("Alt+E"); });
    bool taken = false;
    step([&] {
        expect_scene(robot, "edit-menu");
        taken = true;
        robot.press(VK_ESCAPE);
        robot.press(VK_ESCAPE);
    });
    run("ORDERS.SQL");
    EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace test
