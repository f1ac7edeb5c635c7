// Host paths given on a command line, as program start-up hands them on.
#include "platform/kernel/dos/host_path.h"
#include "support/dos_sandbox.h"

namespace {

// Adds nothing to DosSandbox; each test sets up its own drives, files and working directory
// through the sandbox helpers.
class HostPaths : public DosSandbox {};

TEST_F(HostPaths, BecomeDosNames) {
    write_host("queries/report.sql", "");
    write_host("queries/monthly report.sql", "");
    // Q maps a folder that also lies under C (home_ itself becomes C:\), so the cases expect the
    // deepest drive to win: home_/queries/report.sql becomes Q:\REPORT.SQL, not
    // C:\QUERIES\REPORT.SQL.
    write_system_ini("[Drives]\nQ=" + home_ + "/queries\n");
    start_in("queries");
    // Existing 8.3 names go to capitals and existing long names to their ~1 alias, while a name of
    // no existing file, such as New.sql, keeps its letters as typed; relative host paths, even
    // with . and .., resolve against the folder given to start_in.
    const struct {
        std::string host;
        std::string dos;
    } cases[] = {
        {home_ + "/queries/report.sql", "Q:\\REPORT.SQL"},
        {home_ + "/queries/monthly report.sql", "Q:\\MONTHL~1.SQL"},
        {"monthly report.sql", "Q:\\MONTHL~1.SQL"},
        {"../queries/./report.sql", "Q:\\REPORT.SQL"},
        {home_ + "/queries/New.sql", "Q:\\New.sql"},
        {home_ + "/queries", "Q:\\"},
        {home_, "C:\\"},
        {"/", "Z:\\"},
    };
    for (const auto& c : cases) {
        const auto dos = kernel::host_to_dos_path(c.host);
        // ASSERT ends the test at the first path left without a DOS name, so the dereference below
        // never reads an empty optional.
        ASSERT_TRUE(dos.has_value()) << c.host;
        EXPECT_EQ(*dos, c.dos) << c.host;
    }
}

TEST_F(HostPaths, OutsideEveryDriveHaveNoDosName) {
    // Z= with no path unmaps the root drive, so /etc/hostname lies under no drive; the command
    // line then carries it through unchanged rather than dropping it.
    write_system_ini("[Drives]\nZ=\n");
    EXPECT_FALSE(kernel::host_to_dos_path("/etc/hostname").has_value());
    EXPECT_EQ(kernel::translate_command_line({"/etc/hostname"}), "/etc/hostname");
}

TEST_F(HostPaths, CommandLinesKeepSwitchesAndDosNames) {
    write_host("queries/monthly report.sql", "");
    start_in("queries");
    // With no [Drives] section, C is home_, so the folder queries becomes C:\QUERIES; switches
    // such as /s+ and -x and arguments already in DOS form stay as typed, only names of host files
    // change, arguments are joined by one space and an empty list gives an empty line.
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"monthly report.sql"}, "C:\\QUERIES\\MONTHL~1.SQL"},
        {{home_ + "/queries/monthly report.sql"}, "C:\\QUERIES\\MONTHL~1.SQL"},
        {{"/s+"}, "/s+"},
        {{"-x", "/O:FILE"}, "-x /O:FILE"},
        {{"C:\\X.SQL"}, "C:\\X.SQL"},
        {{"c:x.sql"}, "c:x.sql"},
        {{"sub\\a.sql"}, "sub\\a.sql"},
        {{"/s+", "monthly report.sql"}, "/s+ C:\\QUERIES\\MONTHL~1.SQL"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kernel::translate_command_line(c.arguments), c.line) << c.line;
    }
}

}  // namespace
