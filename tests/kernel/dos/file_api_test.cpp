// The handle file functions, OpenFile, error numbers and temporary files.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <set>
#include <vector>

#include "platform/kernel/dos/handle_table.h"
#include "support/dos_sandbox.h"
#include "win/files.h"

namespace {

// Adds nothing to DosSandbox; the tests work through drive C, which is home_ unless a test maps
// others.
class DosFiles : public DosSandbox {};

TEST_F(DosFiles, ReadsWritesAndSeeks) {
    const HFILE f = _lcreat("C:\\DATA.BIN", 0);
    // The first file handle is expected at 5 or above, leaving the lower numbers out of reach of
    // files.
    ASSERT_GE(f, 5);
    EXPECT_EQ(_lwrite(f, "0123456789", 10), 10u);
    const struct {
        LONG offset;
        int origin;
        LONG position;
    } seeks[] = {{0, 0, 0}, {4, 0, 4}, {2, 1, 6}, {-3, 2, 7}, {0, 2, 10}, {-1, 1, 9}};
    for (const auto& s : seeks) {
        EXPECT_EQ(_llseek(f, s.offset, s.origin), s.position) << s.offset << " " << s.origin;
    }
    // From 9, an offset of -20 would land at -11, before the start, so the seek fails with EINVAL;
    // origin 3 is none of the three and fails too.
    EXPECT_EQ(_llseek(f, -20, 1), HFILE_ERROR);
    EXPECT_EQ(GetFileErrno(), EINVAL);
    EXPECT_EQ(_llseek(f, 0, 3), HFILE_ERROR);
    // A failed seek leaves the handle usable: from 3, four bytes give "3456", three are left
    // (789), and a read at the end gives 0.
    EXPECT_EQ(_llseek(f, 3, 0), 3);
    char buffer[16] = {};
    EXPECT_EQ(_lread(f, buffer, 4), 4u);
    EXPECT_STREQ(buffer, "3456");
    EXPECT_EQ(_lread(f, buffer, sizeof buffer), 3u);
    EXPECT_EQ(_lread(f, buffer, sizeof buffer), 0u);
    EXPECT_EQ(_lclose(f), 0);
    // Closing a handle twice fails the second time, and a read on a closed handle returns
    // HFILE_ERROR cast to UINT.
    EXPECT_EQ(_lclose(f), HFILE_ERROR);
    EXPECT_EQ(_lread(f, buffer, 1), static_cast<UINT>(HFILE_ERROR));
}

TEST_F(DosFiles, WritingZeroBytesEndsTheFileThere) {
    write_host("t.txt", "keep this, drop that");
    const HFILE f = _lopen("T.TXT", OF_READWRITE);
    ASSERT_GE(f, 0);
    EXPECT_EQ(_llseek(f, 9, 0), 9);
    // A write of zero bytes cuts the file at the current place: after the seek to 9 only "keep
    // this", nine characters, remains.
    EXPECT_EQ(_lwrite(f, "", 0), 0u);
    _lclose(f);
    EXPECT_EQ(read_host("t.txt"), "keep this");
}

TEST_F(DosFiles, CreateEmptiesAnExistingFile) {
    write_host("t.txt", "old");
    const HFILE f = _lcreat("t.txt", 0);
    ASSERT_GE(f, 0);
    _lclose(f);
    EXPECT_EQ(read_host("t.txt"), "");
}

TEST_F(DosFiles, CreateReplacesTheFileWholeAtTheClose) {
    // link.txt points at q/t.txt, so a create through the link must reach the file at its end
    // while keeping the link itself.
    write_host("q/t.txt", "old");
    ::chmod((home_ + "/q/t.txt").c_str(), 0640);
    std::filesystem::create_symlink("q/t.txt", home_ + "/link.txt");
    const HFILE f = _lcreat("LINK.TXT", 0);
    ASSERT_GE(f, 0);
    EXPECT_EQ(_lwrite(f, "new", 3), 3u);
    // The new text goes elsewhere until the close, when it takes the old file's place whole.
    EXPECT_EQ(read_host("q/t.txt"), "old") << "until the close, the old file stands";
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(read_host("q/t.txt"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((home_ + "/q/t.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's mode is kept";
    EXPECT_TRUE(std::filesystem::is_symlink(home_ + "/link.txt")) << "the link leads to it still";
    // The folder holds one entry after the close, so no second file is left beside the replaced
    // one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_ + "/q"), {}), 1);

    // A read-only file is refused and stays as it was.
    ::chmod((home_ + "/q/t.txt").c_str(), 0444);
    // Q\T.TXT has no drive and resolves from C's current directory, home_, to the same file; its
    // mode is now 0444.
    EXPECT_EQ(_lcreat("Q\\T.TXT", 0), HFILE_ERROR);
    EXPECT_EQ(GetFileErrno(), EACCES);
    EXPECT_EQ(read_host("q/t.txt"), "new");
}

// Three opens of one file must give three different handles, each below 128.
TEST_F(DosFiles, HandlesAreSmallAndDoNotLeakIntoStartedPrograms) {
    write_host("a", "");
    std::set<HFILE> handles;
    for (int i = 0; i < 3; ++i)
        handles.insert(_lopen("A", OF_READ));
    for (HFILE h : handles) {
        EXPECT_GE(h, 5);
        EXPECT_LT(h, 128);
        // The handle table maps a DOS handle to its host file descriptor; FD_CLOEXEC on it keeps
        // the file from passing to programs started by exec.
        const int fd = kernel::HandleTable::instance().fd(h);
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
        _lclose(h);
    }
    EXPECT_EQ(handles.size(), 3u);
}

TEST_F(DosFiles, FailedOpensGiveTheirErrorNumbers) {
    write_host("dir/file.sql", "");
    // Missing files and folders give ENOENT with DOS code 2, a folder opened as a file EACCES with
    // code 5, a wildcard in a name to create EINVAL with 0x1F, and an unmapped drive or a climb
    // above the root ENOENT.
    const struct {
        const char* name;
        int mode;
        bool create;
        int error;
        int dos_code;
    } cases[] = {
        {"C:\\DIR\\MISSING.SQL", OF_READ, false, ENOENT, 2},
        {"C:\\NODIR\\FILE.SQL", OF_READ, false, ENOENT, 2},
        {"C:\\NODIR\\FILE.SQL", OF_WRITE, true, ENOENT, 2},
        {"C:\\DIR\\FILE.SQL\\X", OF_READ, false, ENOENT, 2},
        {"C:\\DIR", OF_READ, false, EACCES, 5},
        {"C:\\DIR", OF_WRITE, true, EACCES, 5},
        {"C:\\DIR\\*.SQL", OF_WRITE, true, EINVAL, 0x1F},
        {"Q:\\FILE.SQL", OF_READ, false, ENOENT, 2},
        {"C:\\..\\FILE.SQL", OF_READ, false, ENOENT, 2},
    };
    for (const auto& c : cases) {
        OFSTRUCT of{};
        const HFILE f = OpenFile(c.name, &of, (c.create ? OF_CREATE : 0) | c.mode);
        EXPECT_EQ(f, HFILE_ERROR) << c.name;
        EXPECT_EQ(GetFileErrno(), c.error) << c.name;
        // nErrCode in the OFSTRUCT carries the DOS code beside the host error number from
        // GetFileErrno.
        EXPECT_EQ(of.nErrCode, c.dos_code) << c.name;
        // A later success does not show an earlier failure.
        OFSTRUCT probe{};
        EXPECT_GE(OpenFile("C:\\DIR\\FILE.SQL", &probe, OF_EXIST), 0);
        EXPECT_EQ(GetFileErrno(), 0);
    }
    if (geteuid() != 0) {  // the superuser is never refused
        write_host("locked.sql", "");
        // Mode 0 gives even the owner no read right.
        chmod((home_ + "/locked.sql").c_str(), 0);
        EXPECT_EQ(_lopen("LOCKED.SQL", OF_READ), HFILE_ERROR);
        EXPECT_EQ(GetFileErrno(), EACCES);
    }
}

TEST_F(DosFiles, RunningOutOfHandlesGivesEmfile) {
    write_host("a", "");
    std::vector<HFILE> open;
    // Opens go on until one fails, so the vector ends up holding every handle the table could
    // give.
    for (HFILE h; (h = _lopen("A", OF_READ)) >= 0;)
        open.push_back(h);
    EXPECT_EQ(GetFileErrno(), EMFILE);
    OFSTRUCT of{};
    EXPECT_EQ(OpenFile("A", &of, OF_READ), HFILE_ERROR);
    // OpenFile reports running out of handles as DOS code 4.
    EXPECT_EQ(of.nErrCode, 4);
    for (HFILE h : open)
        _lclose(h);
    // Over 20 handles must have fitted, and closing them all must make room again.
    EXPECT_GT(open.size(), 20u);
    const HFILE again = _lopen("A", OF_READ);
    EXPECT_GE(again, 0);
    _lclose(again);
}

// OF_PARSE builds the full name in nErrCode-free capitals without opening anything: forward
// slashes become backslashes, . and .. are worked out, and a long name stays long.
TEST_F(DosFiles, ParseGivesTheFullNameInCapitalsWithoutTouchingTheDisk) {
    write_system_ini("[Drives]\nD=" + home_ + "/d\n");
    start_in("data");
    // This sets D's folder to its root but leaves C current, so relative names and "c:" still
    // start from C:\DATA.
    DosChangeDirectory("D:\\");
    const struct {
        const char* name;
        const char* full;
    } cases[] = {
        {"sub/file.sql", "C:\\DATA\\SUB\\FILE.SQL"},
        {"..\\x.sql", "C:\\X.SQL"},
        {".\\a\\.\\b\\..\\c", "C:\\DATA\\A\\C"},
        {"\\top.sql", "C:\\TOP.SQL"},
        {"d:x.sql", "D:\\X.SQL"},
        {"D:", "D:\\"},
        {"c:", "C:\\DATA"},
        {"", "C:\\DATA"},
        {"C:/Long Name.query", "C:\\LONG NAME.QUERY"},
    };
    for (const auto& c : cases) {
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile(c.name, &of, OF_PARSE), 0) << c.name;
        EXPECT_STREQ(of.szPathName, c.full) << c.name;
        EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    }
    // Parsing "sub/file.sql" must not have made the folder it names.
    EXPECT_FALSE(std::filesystem::exists(home_ + "/data/sub"));
    // An unmapped drive, a climb above the root and a second colon are refused with a DOS code.
    for (const char* bad : {"Q:\\X.SQL", "C:\\..", "a:b:c"}) {
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile(bad, &of, OF_PARSE), HFILE_ERROR) << bad;
        EXPECT_NE(of.nErrCode, 0) << bad;
    }
    OFSTRUCT of{};
    // "C:\" and 130 letters make 133 characters; the parse fails with ERANGE rather than cutting
    // the name.
    const std::string deep = "C:\\" + std::string(130, 'A');
    EXPECT_EQ(OpenFile(deep.c_str(), &of, OF_PARSE), HFILE_ERROR);
    EXPECT_EQ(GetFileErrno(), ERANGE);
}

TEST_F(DosFiles, ExistDeleteAndReopen) {
    write_host("gone.sql", "x");
    OFSTRUCT of{};
    const HFILE probe = OpenFile("gone.sql", &of, OF_EXIST);
    EXPECT_GE(probe, 0);
    EXPECT_STREQ(of.szPathName, "C:\\GONE.SQL");
    // OF_EXIST answers with a handle number but closes the file again, so the table has no
    // descriptor for it.
    EXPECT_EQ(kernel::HandleTable::instance().fd(probe), -1);  // closed again
    EXPECT_NE(of.reserved[0] | of.reserved[1], 0);             // the file's date
    // OF_REOPEN with no name opens the file whose full name the earlier call left in szPathName.
    const HFILE again = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    EXPECT_GE(again, 0);
    _lclose(again);
    EXPECT_GE(OpenFile("C:\\GONE.SQL", &of, OF_DELETE), 0);
    EXPECT_FALSE(std::filesystem::exists(home_ + "/gone.sql"));
    // After OF_DELETE the same name fails OF_EXIST with ENOENT.
    EXPECT_EQ(OpenFile("C:\\GONE.SQL", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(GetFileErrno(), ENOENT);
}

TEST_F(DosFiles, TemporaryFilesArePrivate) {
    char first[144];
    char second[144];
    // With 0 as the number, GetTempFileName picks one itself and returns it.
    const int n = GetTempFileName(0, "ky", 0, first);
    ASSERT_NE(n, 0);
    ASSERT_NE(GetTempFileName(0, "ky", 0, second), 0);
    EXPECT_STRNE(first, second);
    // The name must lie in a per-user folder KY-<digits> under TMP, reached through drive Z, and
    // end in ~KY and four hexadecimal digits.
    const std::regex pattern(R"(Z:\\TMP\\KD[0-9A-Z]{6}\\TMP\\KY-\d+\\~KY[0-9A-F]{4}\.TMP)");
    EXPECT_TRUE(std::regex_match(first, pattern)) << first;
    char number[8];
    // The returned number appears in the name as four capital hexadecimal digits: n = 0x1A3 would
    // give ~KY01A3.TMP.
    snprintf(number, sizeof number, "%04X", n);
    EXPECT_NE(std::string(first).find(std::string("~KY") + number + ".TMP"), std::string::npos);

    // The file exists, empty, readable and writable only by the user, in a
    // folder that only the user can enter.
    const HFILE f = _lopen(first, OF_READWRITE);
    ASSERT_GE(f, 0);
    // A seek to the end landing at 0 shows the new file is empty.
    EXPECT_EQ(_llseek(f, 0, 2), 0);
    const int fd = kernel::HandleTable::instance().fd(f);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    _lclose(f);
    // The per-user folder is root_/tmp/ky- followed by the effective user id, and must have mode
    // 0700.
    const std::string dir = root_ + "/tmp/ky-" + std::to_string(geteuid());
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A given number only forms the name.
    char named[144];
    // A given number comes back unchanged and the prefix is cut to three capitals, giving
    // ~REP002A.TMP; no file is made, so OF_EXIST then fails.
    EXPECT_EQ(GetTempFileName(0, "report", 0x2A, named), 0x2A);
    EXPECT_NE(std::string(named).find("\\~REP002A.TMP"), std::string::npos) << named;
    OFSTRUCT of{};
    EXPECT_EQ(OpenFile(named, &of, OF_EXIST), HFILE_ERROR);
}

TEST_F(DosFiles, TemporaryFolderOfSomeoneElseIsRefused) {
    // A link planted where the folder belongs is not followed.
    const std::string dir = root_ + "/tmp/ky-" + std::to_string(geteuid());
    std::filesystem::create_directories(root_ + "/elsewhere");
    std::filesystem::create_directory_symlink(root_ + "/elsewhere", dir);
    char name[144];
    // Finding a link in place of the per-user folder, GetTempFileName returns 0 with EACCES and
    // writes nothing through it.
    EXPECT_EQ(GetTempFileName(0, "ky", 0, name), 0);
    EXPECT_EQ(GetFileErrno(), EACCES);
    EXPECT_TRUE(std::filesystem::is_empty(root_ + "/elsewhere"));
}

}  // namespace
