// The Open File dialog as a person uses it: patterns and double clicks move
// through directories, and a missing file is made when the user says Yes.
#include <algorithm>
#include <filesystem>

#include "shell_fixture.h"

namespace test {
namespace {

using OpenFile = KyShell;
using Items = std::vector<std::string>;

// Double-clicks the entry `text` of a list box, where a person sees it.
void double_click_entry(user::Robot& robot, HWND list, const char* text) {
    // With -1 as the start, LB_FINDSTRING searches the whole list for an entry beginning with
    // text, ignoring case. It returns LB_ERR (-1) when no entry matches, which fails the
    // assertion.
    const LRESULT index =
        SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(index, 0) << text;
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    // Clicks at the middle of the entry's rectangle, given in the list's client coordinates.
    robot.double_click(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// A name holding a pattern changes the directory and the filter. A double click on a directory
// lists by *.SQL. A missing name asks whether to create the file, and only Yes creates it.
TEST_F(OpenFile, PatternsAndDoubleClicksMoveThroughDirectoriesAndYesMakesAMissingFile) {
    write_host("X.SQL", "x");
    write_host("NOTES.TXT", "n");
    write_host("DATA/A.SQL", "a");
    write_host("DATA/B.TXT", "b");
    HWND dlg = 0;
    // dlg is captured by reference, so the helpers see the handle set in the first step. A list
    // the robot cannot read counts as empty.
    auto items = [this, &dlg](int id) {
        return robot.items(GetDlgItem(dlg, id)).value_or(Items{});
    };
    auto text = [this, &dlg](int id) { return robot.text(GetDlgItem(dlg, id)); };
    command(IDM_OPEN);
    step([&] {
        dlg = GetActiveWindow();
        EXPECT_EQ(robot.text(dlg), "Open File");
        EXPECT_EQ(text(IDD_OPEN_NAME), "*.SQL");
        EXPECT_TRUE(robot.focused(GetDlgItem(dlg, IDD_OPEN_NAME)));
        // The whole "*.SQL", offsets 0..5, starts selected, so typing replaces it.
        EXPECT_EQ(robot.selection(GetDlgItem(dlg, IDD_OPEN_NAME)), std::make_pair(0L, 5L));
        // NOTES.TXT is filtered out, and file names are listed in lower case.
        EXPECT_EQ(items(IDD_OPEN_FILES), Items{"x.sql"});
        const Items dirs = items(IDD_OPEN_DIRECTORIES);
        EXPECT_NE(std::find(dirs.begin(), dirs.end(), "[data]"), dirs.end());
        EXPECT_NE(std::find(dirs.begin(), dirs.end(), "[-c-]"), dirs.end());
        // The directory part moves the dialog into data, and the pattern part becomes the new
        // filter, shown in upper case.
        robot.type("data\\*.txt");
        robot.press(VK_RETURN);
    });
    step([&] {
        EXPECT_EQ(GetActiveWindow(), dlg) << "a pattern keeps the dialog open";
        EXPECT_EQ(text(IDD_OPEN_NAME), "*.TXT");
        EXPECT_EQ(items(IDD_OPEN_FILES), Items{"b.txt"});
        EXPECT_EQ(text(IDD_OPEN_PATH), "c:\\data");
        // "[..]" is the entry for the parent directory.
        double_click_entry(robot, GetDlgItem(dlg, IDD_OPEN_DIRECTORIES), "[..]");
    });
    step([&] {
        EXPECT_EQ(text(IDD_OPEN_NAME), "*.SQL") << "a double click lists by *.SQL";
        EXPECT_EQ(items(IDD_OPEN_FILES), Items{"x.sql"});
        EXPECT_EQ(text(IDD_OPEN_PATH), "c:\\");
        double_click_entry(robot, GetDlgItem(dlg, IDD_OPEN_DIRECTORIES), "[data]");
    });
    step([&] {
        EXPECT_EQ(items(IDD_OPEN_FILES), Items{"a.sql"});
        EXPECT_EQ(text(IDD_OPEN_PATH), "c:\\data");
        robot.press("Alt+N");  // to the name box, its text selected
        robot.type("new.sql");
        robot.press(VK_RETURN);
    });
    // The first Enter on the missing name raises the box, answered No.
    expect_box(IDNO);
    step([&] {
        EXPECT_EQ(GetActiveWindow(), dlg) << "No keeps the dialog open";
        EXPECT_FALSE(std::filesystem::exists(home_ + "/DATA/NEW.SQL"));
        // The same name still stands, so Enter asks again, and this time Yes creates the file.
        robot.press(VK_RETURN);
    });
    expect_box(IDYES);
    std::vector<std::string> after;
    step([&] { after = pads(); });
    run();
    ASSERT_EQ(boxes.size(), 2u);
    // The name is shown as a full path in upper case.
    EXPECT_EQ(boxes[0].text, "'C:\\DATA\\NEW.SQL' not found;\ncreate a new file?");
    EXPECT_EQ(boxes[0].style, MB_YESNO | MB_ICONEXCLAMATION);
    // The box belongs to the dialog, not the frame.
    EXPECT_EQ(boxes[0].owner, dlg);
    EXPECT_EQ(after, Items{"C:\\DATA\\NEW.SQL"});
    EXPECT_TRUE(std::filesystem::exists(home_ + "/DATA/NEW.SQL"));
    EXPECT_EQ(read_host("DATA/NEW.SQL"), "");
}

// Cancel opens no pad, but the change of directory made by a pattern stays.
TEST_F(OpenFile, CancelOpensNothingButTheDirectoryChangeStays) {
    write_host("DATA/A.SQL", "a");
    command(IDM_OPEN);
    // Del removes the preselected "*.SQL", leaving the name box empty.
    step([this] { robot.press("Del"); });
    step([this] {
        EXPECT_FALSE(robot.enabled(GetDlgItem(GetActiveWindow(), IDOK))) << "an empty name box";
        robot.type("data\\*.sql");
        robot.press(VK_RETURN);
    });
    step([this] { robot.press("Esc"); });
    // Starts with a marker, so a step that never ran shows up as a failure rather than an empty
    // list.
    std::vector<std::string> after{"(not seen)"};
    step([&] { after = pads(); });
    run();
    EXPECT_TRUE(after.empty());
    char cwd[260];
    DosGetCurrentDirectory(0, cwd, sizeof cwd);
    // The directory entered before Cancel is still the current one.
    EXPECT_STREQ(cwd, "C:\\DATA");
}

}  // namespace
}  // namespace test
