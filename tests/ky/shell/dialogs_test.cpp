// The frame's dialogs as a person uses them: About, Database User and Output
// To File.
#include "shell_fixture.h"

namespace test {
namespace {

using Dialogs = KyShell;

std::string item_text(HWND dlg, int id) {
    char text[128];
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

TEST_F(Dialogs, AboutShowsTheBuildStampsAndEscapeClosesIt) {
    bool shown = false;
    command(IDM_ABOUT);
    step([&] {
        const HWND dlg = GetActiveWindow();
        shown = item_text(dlg, IDD_ABOUT_VERSION).rfind("Version ", 0) == 0;
        EXPECT_EQ(item_text(dlg, IDD_ABOUT_DATE), App().szDateStamp);
        EXPECT_NE(App().szDateStamp[0], '\0');
        robot.press(VK_ESCAPE);
    });
    step([] { EXPECT_EQ(GetActiveWindow(), App().hwndFrame); });
    run();
    EXPECT_TRUE(shown);
}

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

TEST_F(Dialogs, OutputToFileOverwriteEmptiesTheFileAndChecksTheItem) {
    write_host("OUT.TXT", "old rows");
    command(IDM_OUTPUTTOFILE);
    step([&] {
        const HWND dlg = GetActiveWindow();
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
        EXPECT_STREQ(App().szOutputPath, "C:\\out.txt");
        EXPECT_TRUE(checked(IDM_OUTPUTTOFILE));
        EXPECT_EQ(read_host("OUT.TXT"), "");
    });
    command(IDM_OUTPUTTOFILE);
    step([&] {
        const HWND dlg = GetActiveWindow();
        EXPECT_EQ(item_text(dlg, IDD_OUTPUTTOFILE_NAME), "out.txt");
        robot.click(GetDlgItem(dlg, IDD_OUTPUTTOFILE_SCREEN));
    });
    step([&] { robot.press(VK_RETURN); });
    step([&] {
        EXPECT_EQ(App().fOutputToFile, 0);
        EXPECT_FALSE(checked(IDM_OUTPUTTOFILE));
    });
    run();
}

}  // namespace
}  // namespace test
