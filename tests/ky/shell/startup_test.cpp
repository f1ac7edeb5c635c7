// Start-up: the first pad by OpenNew and the command line, the frame's title
// with a maximized first pad, and the options kept in WIN.INI.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/kernel/dos/temp_directory.h"
#include "shell_fixture.h"

namespace test {
namespace {

using Startup = KyShell;

TEST_F(Startup, TheFirstPadFollowsOpenNewAndTheCommandLine) {
    write_host("QUERY.SQL", "SELECT 1;\r\n");
    struct Case {
        const char* open_new;
        const char* cmdline;
        std::vector<std::string> pads;
        const char* title;
    } const cases[] = {
        {"0", "", {}, "Query Editor"},
        {"1", "", {"UNTITLED"}, "Query Editor - [UNTITLED]"},
        {"0", "QUERY.SQL", {"C:\\QUERY.SQL"}, "Query Editor - [C:\\QUERY.SQL]"},
        {"1", "query.sql", {"C:\\QUERY.SQL"}, "Query Editor - [C:\\QUERY.SQL]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("OpenNew=") + c.open_new + " cmdline=" + c.cmdline);
        setting("OpenNew", c.open_new);
        std::vector<std::string> seen;
        std::string title;
        step([&] {
            seen = pads();
            char t[200];
            GetWindowText(App().hwndFrame, t, sizeof t);
            title = t;
        });
        // Each case is a separate run of the program, and each must exit with 0.
        EXPECT_EQ(run(c.cmdline), 0);
        EXPECT_EQ(seen, c.pads);
        EXPECT_EQ(title, c.title);
    }
}

TEST_F(Startup, LeftoversOfProgramsThatHaveGoneAreDeleted) {
    // Requests and answers of a KY and a DBA killed long ago go; a request
    // just made, a file of another name and anything held stay.
    std::string folder;
    ASSERT_EQ(kernel::private_temp_directory(folder), 0);
    // Both timestamps are set ten minutes back: utimensat takes the access time first and the
    // modification time second.
    const timespec long_ago[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
    auto make = [&](const std::string& name, bool old) {
        const std::string path = folder + "/" + name;
        std::ofstream(path) << "records";
        if (old) ::utimensat(AT_FDCWD, path.c_str(), long_ago, 0);
        return path;
    };
    // Old files named like a KY request or a DBA answer are expected to go.
    const std::string gone[] = {make("~KY1A2B.TMP", true), make("DBA0C3D4.RSP", true)};
    // A fresh ~KY request stays because of its age. An old NOTES.TXT stays because of its name.
    const std::string kept[] = {make("~KY5E6F.TMP", false), make("NOTES.TXT", true)};
    EXPECT_EQ(run(), 0);
    for (const std::string& path : gone)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST_F(Startup, ThePadOfAFileShowsItsTextUnchanged) {
    write_host("QUERY.SQL", "SELECT 1;\r\n");
    step([] {
        EXPECT_EQ(text_of(App().hwndActivePad), "SELECT 1;\r\n");
        EXPECT_EQ(GetWindowWord(App().hwndActivePad, PAD_CHANGED), 0);
        EXPECT_EQ(GetWindowWord(App().hwndActivePad, PAD_UNTITLED), 0);
        // The first pad opens maximized, which puts its name in the frame's title.
        EXPECT_TRUE(IsZoomed(App().hwndActivePad));
    });
    run("QUERY.SQL");
}

TEST_F(Startup, OptionsAreWrittenAtExitFromTheMenuTheyLastShowed) {
    setting("Acknowledge", "0");
    setting("WarnOnClose", "1");
    // Acknowledge goes from 0 to 1 through the menu, and Exit then writes it.
    command(IDM_ACKNOWLEDGE);
    step([] { open_menu(); });  // the File menu opened to choose Exit
    command(IDM_EXIT);
    EXPECT_EQ(run("", true), 0);
    EXPECT_EQ(setting("Acknowledge"), "1");
    EXPECT_EQ(setting("WarnOnClose"), "1");

    // A toggle not shown by any menu before closing is not what gets written.
    command(IDM_WARNONCLOSE);
    // The second run closes with WM_CLOSE, after the toggle but with no menu opened in between.
    step([] { PostMessage(App().hwndFrame, WM_CLOSE, 0, 0); });
    run("", true);
    EXPECT_EQ(setting("WarnOnClose"), "1");
}

TEST_F(Startup, AReadOnlyWinIniIsLeftAloneAtExitAndTheUserTold) {
    setting("Acknowledge", "0");
    const std::string ini = root_ + "/win/WIN.INI";
    ::chmod(ini.c_str(), 0444);
    const std::string before = read_host("../win/WIN.INI");
    command(IDM_ACKNOWLEDGE);
    step([] { open_menu(); });
    command(IDM_EXIT);
    expect_box(IDOK);
    EXPECT_EQ(run("", true), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Permission setting of WIN.INI does not allow access");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
    // The file's bytes are unchanged.
    EXPECT_EQ(read_host("../win/WIN.INI"), before);
    struct stat info {};
    ::stat(ini.c_str(), &info);
    // The program leaves the file's permissions as they were.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST_F(Startup, ShuttingDownWritesNoOptions) {
    setting("Acknowledge", "0");
    command(IDM_ACKNOWLEDGE);
    step([] {
        open_menu();
        // The frame agrees to end the session, returning 1, and Acknowledge, toggled above, is
        // still not written.
        EXPECT_EQ(SendMessage(App().hwndFrame, WM_QUERYENDSESSION, 0, 0), 1);
    });
    run();
    EXPECT_EQ(setting("Acknowledge"), "0");
}

}  // namespace
}  // namespace test
