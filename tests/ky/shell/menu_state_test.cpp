// The menu's greying as the program's state changes, and a key whose item is
// greyed doing nothing.
#include <filesystem>

#include "shell_fixture.h"

namespace test {
namespace {

using MenuState = KyShell;

// Greying is checked three times: with no pad, with a pad holding text, and after a copy.
TEST_F(MenuState, ItemsFollowThePadTheSelectionAndTheClipboard) {
    step([] {
        // The clipboard is emptied first, so Paste's greying depends only on this test's own copy.
        OpenClipboard(App().hwndFrame);
        EmptyClipboard();
        CloseClipboard();
        // Every check opens a menu first, so the greying is read as it stands when a menu is
        // shown.
        open_menu();
        for (UINT item : {IDM_SAVE, IDM_CUT, IDM_PASTE, IDM_SELECTALL, IDM_WORDWRAP, IDM_EXECUTE,
                          IDM_CLOSEALL, IDM_PRINT, IDM_PRINTSETUP})
            EXPECT_TRUE(greyed(item)) << "without a pad: item " << item;
        for (UINT item : {IDM_NEW, IDM_OPEN, IDM_EXIT, IDM_USER, IDM_ABOUT})
            EXPECT_FALSE(greyed(item)) << "always: item " << item;
    });
    command(IDM_NEW);
    step([] {
        open_menu();
        EXPECT_FALSE(greyed(IDM_SAVE));
        EXPECT_FALSE(greyed(IDM_TIMEDATE));
        EXPECT_TRUE(greyed(IDM_SELECTALL)) << "the pad is empty";
        EXPECT_TRUE(greyed(IDM_FIND));
    });
    step([this] { robot.type("select 1"); });
    step([] {
        open_menu();
        EXPECT_FALSE(greyed(IDM_SELECTALL));
        EXPECT_TRUE(greyed(IDM_CUT)) << "nothing is selected";
        EXPECT_TRUE(greyed(IDM_PASTE)) << "the clipboard is empty";
        EXPECT_TRUE(greyed(IDM_FINDNEXT)) << "no search text";
    });
    // Select All leaves a selection and Copy puts it on the clipboard, which ungreys Cut, Delete
    // and Paste.
    command(IDM_SELECTALL);
    command(IDM_COPY);
    step([] {
        open_menu();
        EXPECT_FALSE(greyed(IDM_CUT));
        EXPECT_FALSE(greyed(IDM_DELETE));
        EXPECT_FALSE(greyed(IDM_PASTE)) << "the copy is on the clipboard";
        EXPECT_TRUE(greyed(IDM_EXECUTE)) << "no DBA";
    });
    run();
}

// Ctrl+X is the key of Execute. With no DBA the item is greyed, so the key must leave the text
// alone and write no request.
TEST_F(MenuState, CtrlXDoesNothingWhileExecuteIsGreyed) {
    setting("OpenNew", "1");
    step([this] { robot.type("select 1"); });
    step([this] { robot.press("Ctrl+X"); });
    step([this] {
        EXPECT_EQ(text_of(App().hwndActivePad), "select 1");
        // No request file (a temporary "~....TMP") was written for a DBA.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_ + "/tmp"))
            EXPECT_NE(entry.path().filename().string().rfind('~', 0), 0u) << entry.path();
    });
    run();
}

TEST_F(MenuState, WordWrapTwiceKeepsTheTextAndItsChangedMark) {
    setting("OpenNew", "1");
    step([this] { robot.type("a long line"); });
    command(IDM_WORDWRAP);
    step([] {
        const HWND pad = App().hwndActivePad;
        // The pad keeps its wrap state in its own window word.
        EXPECT_EQ(GetWindowWord(pad, PAD_WRAP), 1);
        // After the toggle, the frame's active edit must be the edit the pad now stores.
        EXPECT_EQ(App().hwndActiveEdit, GetWindowWord(pad, PAD_EDIT));
        // A wrapping edit has no horizontal scroll bar. Turning wrap off brings it back.
        EXPECT_EQ(GetWindowLong(App().hwndActiveEdit, GWL_STYLE) & WS_HSCROLL, 0);
        open_menu();
        EXPECT_TRUE(checked(IDM_WORDWRAP));
    });
    command(IDM_WORDWRAP);
    step([this] {
        const HWND pad = App().hwndActivePad;
        EXPECT_EQ(GetWindowWord(pad, PAD_WRAP), 0);
        EXPECT_NE(GetWindowLong(App().hwndActiveEdit, GWL_STYLE) & WS_HSCROLL, 0);
        EXPECT_EQ(text_of(pad), "a long line");
        // Two toggles keep the mark that typing set.
        EXPECT_EQ(GetWindowWord(pad, PAD_CHANGED), 1);
        EXPECT_EQ(GetFocus(), App().hwndActiveEdit);
        open_menu();
        EXPECT_FALSE(checked(IDM_WORDWRAP));
        // The "!" shows where the caret stands after the edit has been toggled twice.
        robot.type("!");
    });
    // The caret starts afresh at the beginning of the text.
    step([] { EXPECT_EQ(text_of(App().hwndActivePad), "!a long line"); });
    run();
}

}  // namespace
}  // namespace test
