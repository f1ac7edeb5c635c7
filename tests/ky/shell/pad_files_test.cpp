// Pads and files as a person meets them: opening a file already open, the
// size limit, and Save As over an existing file.
#include "pad/pad_files.h"
#include "shell_fixture.h"

namespace test {
namespace {

using PadFiles = KyShell;

// A.SQL is already open from the command line. Opening "a.sql" matches it whatever the case,
// returns 0 and makes no second pad.
TEST_F(PadFiles, OpeningAnOpenFileBringsItsPadToTheTop) {
    write_host("A.SQL", "a");
    write_host("B.SQL", "b");
    step([] {
        OpenPad("B.SQL");
        EXPECT_EQ(OpenPad("a.sql"), 0);
        // After A is reopened it comes first in the list, ahead of B.
        EXPECT_EQ(pads(), (std::vector<std::string>{"C:\\A.SQL", "C:\\B.SQL"}));
        // A null name asks for a new untitled pad, which is made even with files open.
        EXPECT_EQ(OpenPad(nullptr) != 0, true) << "New always makes a pad";
        EXPECT_EQ(pads().size(), 3u);
    });
    run("A.SQL");
}

// 65536 bytes fails the size check with its own message. 65535 passes that check and then fails to
// read. 10 bytes opens without a box.
TEST_F(PadFiles, SixtyFourKilobytesAreTooLargeAndOneByteLessDoesNotFitTheHeap) {
    struct Case {
        std::size_t size;
        const char* message;
    } const cases[] = {
        {65536, "BIG.SQL is too large to edit"},
        {65535, "Can't read the file 'BIG.SQL'"},
        {10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        write_host("BIG.SQL", std::string(c.size, 'x'));
        // The same test body runs the program once per case, so boxes from an earlier case are
        // cleared.
        boxes.clear();
        std::vector<std::string> after;
        step([] { PostMessage(App().hwndFrame, WM_USER, 0, 0); });
        // A box is expected, and answered with OK, only when the case names a message.
        if (c.message) expect_box(IDOK);
        step([&] { after = pads(); });
        run("BIG.SQL");
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.message);
            EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_TRUE(after.empty()) << "no pad is left behind";
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(after, (std::vector<std::string>{"C:\\BIG.SQL"}));
        }
    }
}

// Saving over an existing file asks first. With No the dialog stays and the name is kept; Yes
// writes the pad's text and makes the pad that file's.
TEST_F(PadFiles, SaveAsOverAnExistingFileAsksFirst) {
    write_host("OLD.SQL", "old");
    setting("OpenNew", "1");
    step([this] { robot.type("new"); });
    command(IDM_SAVEAS);
    step([this] {
        const HWND dlg = GetActiveWindow();
        SetFocus(GetDlgItem(dlg, IDD_SAVEAS_NAME));
        robot.type("OLD.SQL");
        robot.press(VK_RETURN);
    });
    expect_box(kDefaultButton);  // Enter: No is preselected, and the dialog stays
    step([this] {
        const HWND dlg = GetActiveWindow();
        char name[40];
        GetDlgItemText(dlg, IDD_SAVEAS_NAME, name, sizeof name);
        EXPECT_STREQ(name, "OLD.SQL");
        robot.press(VK_RETURN);
    });
    expect_box(IDYES);
    std::vector<std::string> after;
    step([&] {
        after = pads();
        // After the save the pad counts as unchanged and is no longer untitled.
        EXPECT_EQ(GetWindowWord(App().hwndActivePad, PAD_CHANGED), 0);
        EXPECT_EQ(GetWindowWord(App().hwndActivePad, PAD_UNTITLED), 0);
    });
    run();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Replace existing 'OLD.SQL'?");
    EXPECT_EQ(boxes[0].style, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    // The old file now holds the text typed into the pad.
    EXPECT_EQ(read_host("OLD.SQL"), "new");
    EXPECT_EQ(after, (std::vector<std::string>{"C:\\OLD.SQL"}));
}

}  // namespace
}  // namespace test
