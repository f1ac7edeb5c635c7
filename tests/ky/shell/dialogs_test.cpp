// The frame's dialogs as a person uses them: About, Database User and Output
// To File, and the keyboard in the templates.
#include "shell_fixture.h"

namespace test {
namespace {

using Dialogs = KyShell;

// Copies a control's text through a 128-byte buffer, so a longer text comes back cut to 127
// characters. The 64-character user id checked below fits.
std::string item_text(HWND dlg, int id) {
    char text[128];
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// `shown` is set inside a step and checked only after run(), so if the dialog step never runs the
// test fails instead of passing silently.
TEST_F(Dialogs, AboutShowsTheBuildStampsAndEscapeClosesIt) {
    bool shown = false;
    command(IDM_ABOUT);
    step([&] {
        const HWND dlg = GetActiveWindow();
        // rfind with position 0 can only match at the start, so this is a prefix test: "Version 2"
        // passes and "No Version " does not.
        shown = item_text(dlg, IDD_ABOUT_VERSION).rfind("Version ", 0) == 0;
        EXPECT_EQ(item_text(dlg, IDD_ABOUT_DATE), App().szDateStamp);
        // Without this the equality above would also pass when both the stamp and the control were
        // empty.
        EXPECT_NE(App().szDateStamp[0], '\0');
        robot.press(VK_ESCAPE);
    });
    // The frame being active again is how the test sees that Escape closed the dialog.
    step([] { EXPECT_EQ(GetActiveWindow(), App().hwndFrame); });
    run();
    EXPECT_TRUE(shown);
}

// Cancel leaves szUserId at the WIN.INI value, while OK takes the typed id. The untouched password
// stays "tiger". Neither path writes UserName back.
TEST_F(Dialogs, DatabaseUserTakesItsValuesAtOkOnly) {
    setting("UserName", "scott");
    setting("UserPassword", "tiger");
    command(IDM_USER);
    step([&] {
        const HWND dlg = GetActiveWindow();
        EXPECT_EQ(item_text(dlg, IDD_USER_ID), "scott");
        robot.type("someone");  // replaces the selected user id
        robot.press(VK_ESCAPE);
    });
    step([] { EXPECT_STREQ(App().szUserId, "scott"); });
    // The second opening starts again from "scott", since the cancelled "someone" was never taken.
    command(IDM_USER);
    step([&] {
        robot.type("adams");
        robot.press(VK_RETURN);
    });
    step([] {
        EXPECT_STREQ(App().szUserId, "adams");
        EXPECT_STREQ(App().szPassword, "tiger");
    });
    run();
    EXPECT_EQ(setting("UserName"), "scott") << "never written back";
}

// Choosing Overwrite and a name empties the file at OK and checks the menu item. Choosing Screen
// later clears both.
TEST_F(Dialogs, OutputToFileOverwriteEmptiesTheFileAndChecksTheItem) {
    write_host("OUT.TXT", "old rows");
    command(IDM_OUTPUTTOFILE);
    step([&] {
        const HWND dlg = GetActiveWindow();
        // While output still goes to the screen, the name box starts disabled. Clicking Overwrite
        // is what lets the next step type into it.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDD_OUTPUTTOFILE_NAME)));
        robot.click(GetDlgItem(dlg, IDD_OUTPUTTOFILE_OVERWRITE));
    });
    step([&] {
        const HWND dlg = GetActiveWindow();
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK))) << "no name yet";
        SetFocus(GetDlgItem(dlg, IDD_OUTPUTTOFILE_NAME));
        robot.type("out.txt");
        robot.press(VK_RETURN);
    });
    step([&] {
        EXPECT_EQ(App().fOutputToFile, 1);
        EXPECT_EQ(App().fOverwrite, 1);
        // The typed name keeps its case and gets the current directory, here the root of C:, in
        // front.
        EXPECT_STREQ(App().szOutputPath, "C:\\out.txt");
        EXPECT_TRUE(checked(IDM_OUTPUTTOFILE));
        // The old rows are gone as soon as OK is pressed, before anything has been output.
        EXPECT_EQ(read_host("OUT.TXT"), "");
    });
    command(IDM_OUTPUTTOFILE);
    step([&] {
        const HWND dlg = GetActiveWindow();
        // The dialog shows the name from the last OK when it opens again.
        EXPECT_EQ(item_text(dlg, IDD_OUTPUTTOFILE_NAME), "out.txt");
        robot.click(GetDlgItem(dlg, IDD_OUTPUTTOFILE_SCREEN));
    });
    // Enter goes in its own step, after the click on Screen has taken effect.
    step([&] { robot.press(VK_RETURN); });
    step([&] {
        // Screen turns file output off, and the menu item loses its check with it.
        EXPECT_EQ(App().fOutputToFile, 0);
        EXPECT_FALSE(checked(IDM_OUTPUTTOFILE));
    });
    run();
}

// Each box keeps at most 64 of the 70 characters typed. The password shows one star per character,
// so "tiger" shows as five.
TEST_F(Dialogs, DatabaseUserTakesSixtyFourCharactersAndShowsThePasswordAsStars) {
    setting("UserPassword", "tiger");
    command(IDM_USER);
    step([&] {
        const HWND dlg = GetActiveWindow();
        EXPECT_EQ(robot.text(GetDlgItem(dlg, IDD_USER_PASSWORD)), "*****");
        robot.press("Del");  // the selected user id goes
    });
    step([&] {
        const HWND dlg = GetActiveWindow();
        EXPECT_FALSE(robot.enabled(GetDlgItem(dlg, IDOK))) << "no user id, no OK";
        robot.type(std::string(70, 'u'));
        // Tab follows the template from the user id to the password and selects its text, which
        // the next step types over.
        robot.press("Tab");
    });
    step([&] {
        const HWND dlg = GetActiveWindow();
        EXPECT_EQ(item_text(dlg, IDD_USER_ID), std::string(64, 'u'));
        EXPECT_TRUE(robot.focused(GetDlgItem(dlg, IDD_USER_PASSWORD)));
        robot.type(std::string(70, 'p'));  // replaces the selected password
    });
    step([&] {
        const HWND dlg = GetActiveWindow();
        EXPECT_EQ(robot.text(GetDlgItem(dlg, IDD_USER_PASSWORD)), std::string(64, '*'));
        robot.press(VK_RETURN);
    });
    step([] {
        // Both values reach the program at their full 64 characters.
        EXPECT_EQ(std::string(App().szUserId), std::string(64, 'u'));
        EXPECT_EQ(std::string(App().szPassword), std::string(64, 'p'));
    });
    run();
}

// For each dialog, the table gives the focus on opening and then the focus after each key, checked
// against the control ids of the template.
TEST_F(Dialogs, TabAndMnemonicsFollowTheTemplates) {
    // Each key, then the control that has the focus.
    struct Key {
        const char* key;
        int focused;
    };
    struct Case {
        UINT command;
        int first;  // the focus as the dialog opens
        std::vector<Key> keys;
    } const cases[] = {
        {IDM_FIND,
         IDD_FIND_TEXT,
         {{"X", IDD_FIND_TEXT},  // a search text enables Next and Previous
          {"Tab", IDD_FIND_CASE},
          {"Tab", IDD_FIND_NEXT},
          {"Tab", IDD_FIND_PREVIOUS},
          {"Tab", IDCANCEL},
          {"Tab", IDD_FIND_TEXT},
          {"Shift+Tab", IDCANCEL},
          {"Alt+F", IDD_FIND_TEXT}}},
        {IDM_USER,
         IDD_USER_ID,
         {{"Tab", IDD_USER_PASSWORD},
          {"Tab", IDOK},
          {"Tab", IDCANCEL},
          {"Tab", IDD_USER_ID},
          {"Shift+Tab", IDCANCEL},
          {"Alt+U", IDD_USER_ID}}},
        {IDM_OPEN,
         IDD_OPEN_NAME,
         {{"Tab", IDD_OPEN_FILES},
          {"Tab", IDD_OPEN_DIRECTORIES},
          {"Tab", IDOK},
          {"Tab", IDCANCEL},
          {"Tab", IDD_OPEN_NAME},
          {"Alt+D", IDD_OPEN_DIRECTORIES},
          {"Alt+F", IDD_OPEN_FILES},
          {"Alt+N", IDD_OPEN_NAME}}},
    };
    // OpenNew=1 gives a pad at start-up, which Find needs.
    setting("OpenNew", "1");
    setting("UserName", "scott");       // OK is greyed, and skipped, without a user id
    step([this] { robot.type("x"); });  // Find needs a pad with text
    for (const Case& c : cases) {
        command(c.command);
        // i runs to keys.size() inclusive, giving one step more than there are keys. Step i checks
        // the focus left by key i-1, or the first focus when i is 0, then presses key i. The extra
        // step presses Esc so the next command meets the frame. For the User dialog that is 6 keys
        // and 7 steps, the last checking IDD_USER_ID after Alt+U.
        for (std::size_t i = 0; i <= c.keys.size(); ++i)
            step([&c, i, this] {
                const int want = i == 0 ? c.first : c.keys[i - 1].focused;
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), want)
                    << "dialog of command " << c.command << " after key " << i;
                robot.press(i < c.keys.size() ? c.keys[i].key : "Esc");
            });
    }
    // The last Esc closed the Open dialog, so the frame must be active again.
    step([] { EXPECT_EQ(GetActiveWindow(), App().hwndFrame); });
    run();
}

}  // namespace
}  // namespace test
