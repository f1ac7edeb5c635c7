// Find as a person uses it: the case box keeps its change when the dialog is
// cancelled, and F3 and F4 repeat the search forward and backward.
#include "shell_fixture.h"

namespace test {
namespace {

using Find = KyShell;

// The case box changes the program's setting at once, so Cancel does not undo it. The search text
// is taken only at OK.
TEST_F(Find, TheCaseBoxOutlivesCancelAndF3F4RepeatTheSearch) {
    write_host("Q.SQL", "select SELECT select");
    command(IDM_FIND);
    step([this] {
        const HWND dlg = GetActiveWindow();
        EXPECT_EQ(robot.text(dlg), "Search For Text");
        EXPECT_TRUE(robot.focused(GetDlgItem(dlg, IDD_FIND_TEXT)));
        EXPECT_FALSE(robot.enabled(GetDlgItem(dlg, IDD_FIND_NEXT))) << "no search text yet";
        robot.type("zzz");
        // Alt+C toggles the case box, as the check in the next step reads.
        robot.press("Alt+C");
    });
    step([this] {
        EXPECT_EQ(robot.checked(GetDlgItem(GetActiveWindow(), IDD_FIND_CASE)), 1);
        robot.press("Esc");
    });
    step([] {
        EXPECT_EQ(App().fCaseSensitive, 1) << "the click stands after Cancel";
        EXPECT_STREQ(App().szFindText, "") << "the text does not";
    });
    command(IDM_FIND);
    step([this] {
        const HWND dlg = GetActiveWindow();
        EXPECT_EQ(robot.checked(GetDlgItem(dlg, IDD_FIND_CASE)), 1);
        EXPECT_EQ(robot.text(GetDlgItem(dlg, IDD_FIND_TEXT)), "");
        robot.press("Alt+C");  // back to any case
        robot.press("Alt+F");
        robot.type("select");
        // The first search starts from the caret at the beginning of the text and selects the
        // first "select", 0..6.
        robot.press(VK_RETURN);
    });
    // Each step reads the selection the last key left, then presses the next.
    struct Move {
        // The selection as start and end offsets in the edit.
        std::pair<long, long> selection;
        const char* key;
    } const moves[] = {
        {{0, 6}, "F3"}, {{7, 13}, "F3"}, {{14, 20}, "F3"},  // the last finds nothing
    };
    for (const Move& m : moves)
        step([this, m] {
            EXPECT_EQ(robot.selection(App().hwndActiveEdit), m.selection);
            robot.press(m.key);
        });
    // Answers with OK the box raised by the F3 that found nothing.
    expect_box(IDOK);
    // The failed search left 14..20 selected. F4 then goes back to 7..13 and 0..6, and the F4
    // pressed at 0..6 fails and raises the second box.
    const Move back[] = {{{14, 20}, "F4"}, {{7, 13}, "F4"}, {{0, 6}, "F4"}};
    for (const Move& m : back)
        step([this, m] {
            EXPECT_EQ(robot.selection(App().hwndActiveEdit), m.selection);
            robot.press(m.key);
        });
    expect_box(IDOK);
    step([] {
        EXPECT_EQ(App().fCaseSensitive, 0);
        EXPECT_STREQ(App().szFindText, "select");
    });
    run("Q.SQL");
    // One "not found" box for each direction.
    ASSERT_EQ(boxes.size(), 2u);
    for (const ShownBox& box : boxes) {
        EXPECT_EQ(box.text, "Cannot find text: select");
        EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
    }
}

// Only "SELECT" at 7..13 matches its case, so F3 and F4 from there both fail, and the selection
// stays put.
TEST_F(Find, CaseSensitiveSearchSkipsOtherCases) {
    write_host("Q.SQL", "select SELECT select");
    command(IDM_FIND);
    step([this] {
        robot.type("SELECT");
        robot.press("Alt+C");
    });
    step([this] { robot.press("Alt+N"); });
    step([this] {
        // The search started from the dialog lands on the one match that has the same case.
        EXPECT_EQ(robot.selection(App().hwndActiveEdit), std::make_pair(7L, 13L));
        robot.press("F3");
    });
    expect_box(IDOK);
    step([this] {
        EXPECT_EQ(robot.selection(App().hwndActiveEdit), std::make_pair(7L, 13L));
        robot.press("F4");
    });
    expect_box(IDOK);
    run("Q.SQL");
    EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
}  // namespace test
