// DOS names and host paths for programs (kyx/dos_paths.h): both ways, with
// the folder mark, and the failures a caller must tell apart.
#include <functional>

#include "kyx/dos_paths.h"
#include "support/dos_sandbox.h"

namespace {

// Adds nothing to DosSandbox; each test writes its own drives and files.
class DosPathsApi : public DosSandbox {};

TEST_F(DosPathsApi, NamesAndHostPathsGoBothWays) {
    write_host("queries/monthly report.sql", "");
    write_host("queries/report.sql", "");
    // Q maps the queries folder, so each case checks that a host path and its DOS name lead to
    // each other and back.
    write_system_ini("[Drives]\nQ=" + home_ + "/queries\n");
    const struct {
        std::string host;
        std::string dos;
        BYTE attributes;
    } cases[] = {
        {home_ + "/queries/report.sql", "Q:\\REPORT.SQL", FA_NORMAL},
        {home_ + "/queries/monthly report.sql", "Q:\\MONTHL~1.SQL", FA_NORMAL},
        {home_ + "/queries", "Q:\\", FA_DIREC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        char dos[MAX_HOST_PATH];
        // Success returns the length of the name written, not counting the ending null, so the
        // result can be checked against the expected string's size.
        ASSERT_EQ(HostPathToDosName(c.host.c_str(), dos, sizeof dos),
                  static_cast<int>(c.dos.size()));
        EXPECT_EQ(dos, c.dos);
        char host[MAX_HOST_PATH];
        // 0xFF is no value the call is expected to give, so the check below shows it was written:
        // FA_NORMAL for a file, FA_DIREC for the drive's root folder.
        BYTE attributes = 0xFF;
        ASSERT_EQ(DosNameToHostPath(dos, host, sizeof host, &attributes),
                  static_cast<int>(c.host.size()));
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(attributes, c.attributes);
    }
}

TEST_F(DosPathsApi, FailuresAnswerZeroWithTheirErrorNumbers) {
    write_host("report.sql", "");
    // Z= with no path unmaps the root drive, so /etc/hostname lies under no drive and has no DOS
    // name.
    write_system_ini("[Drives]\nC=" + home_ + "\nZ=\n");
    char buffer[MAX_HOST_PATH];
    // Five bytes past home_ cannot hold home_ + "/report.sql" and its null: with a home_ of 20
    // characters the buffer has 25 bytes but the path needs 32. In the same way a 5-byte buffer
    // cannot take Q-less C:\REPORT.SQL, 13 characters long.
    const int short_host = static_cast<int>(home_.size()) + 5;
    const std::string report = home_ + "/report.sql";
    const struct {
        const char* what;
        std::function<int()> call;
        int error;
    } cases[] = {
        {"a missing file",
         [&] { return DosNameToHostPath("C:\\GONE.SQL", buffer, sizeof buffer, nullptr); }, ENOENT},
        {"a host path of no drive",
         [&] { return HostPathToDosName("/etc/hostname", buffer, sizeof buffer); }, ENOENT},
        {"a host path too long for the buffer",
         [&] { return DosNameToHostPath("C:\\REPORT.SQL", buffer, short_host, nullptr); }, ERANGE},
        {"a DOS name too long for the buffer",
         [&] { return HostPathToDosName(report.c_str(), buffer, 5); }, ERANGE},
        {"no name", [&] { return DosNameToHostPath("", buffer, sizeof buffer, nullptr); }, EINVAL},
    };
    for (const auto& c : cases) {
        // Every failure answers 0 rather than a negative count, so the reason comes only through
        // GetFileErrno, read right after the call.
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetFileErrno(), c.error) << c.what;
    }
    // A success sets the number back to 0, so an old failure never shows after a call that worked.
    EXPECT_GT(DosNameToHostPath("C:\\REPORT.SQL", buffer, sizeof buffer, nullptr), 0);
    EXPECT_EQ(GetFileErrno(), 0) << "a success clears the number";
}

}  // namespace
