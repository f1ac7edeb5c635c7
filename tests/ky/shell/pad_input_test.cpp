// Pads as a person works them with the mouse and keys: a click into another
// pad makes it the one that Execute sends, and a menu item chosen with Enter
// types nothing into the active pad.
#include "shell_fixture.h"
#include "test_dba.h"

namespace test {
namespace {

using PadInput = KyShell;

TEST_F(PadInput, AClickIntoAnInactivePadMakesItTheOneCtrlXSends) {
    TestDba dba(task->instance());
    setting("OpenNew", "1");
    HWND first = 0;
    step([&] {
        first = App().hwndActivePad;
        robot.type("select 1");
    });
    command(IDM_NEW);
    step([this] { robot.type("select 2"); });
    command(IDM_TILE);
    step([&] {
        ASSERT_NE(App().hwndActivePad, first);
        robot.click(GetWindowWord(first, PAD_EDIT));
    });
    step([&] {
        EXPECT_EQ(App().hwndActivePad, first);
        robot.press("Ctrl+X");
    });
    step([&] {
        EXPECT_EQ(dba.queries, std::vector<std::string>{"select 1"});
        EXPECT_EQ(dba.pads, std::vector<HWND>{first});
    });
    run();
}

TEST_F(PadInput, AMenuItemChosenWithEnterTypesNothingIntoThePad) {
    setting("OpenNew", "1");
    std::string text;
    WORD changed = 1;
    step([this] { robot.press(VK_MENU); });
    step([this] { robot.press("O"); });
    step([this] { robot.press("Down"); });
    step([this] { robot.press("Up"); });
    step([this] { robot.press("Enter"); });  // Acknowledge
    WORD acknowledge = 0;
    step([&] {
        text = text_of(App().hwndActivePad);
        changed = GetWindowWord(App().hwndActivePad, PAD_CHANGED);
        acknowledge = App().fAcknowledge;
    });
    run();
    EXPECT_EQ(acknowledge, MF_CHECKED) << "the item was chosen";
    EXPECT_EQ(text, "");
    EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace test
