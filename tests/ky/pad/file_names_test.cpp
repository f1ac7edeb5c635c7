// Full paths, split and joined paths, the 8.3 test, wildcards and the choice
// of the file error message.
#include <cstring>
#include <string>

#include "pad/file_error_string.h"
#include "pad/file_names.h"
#include "support/dos_sandbox.h"

namespace {

// Drives, directories and WIN.INI-style files come from the sandbox.
class FileNames : public DosSandbox {};

TEST_F(FileNames, FullPathResolvesAgainstTheCurrentDirectory) {
    // Drive D is mapped to a directory under the sandbox home; drive q is never mapped.
    write_system_ini("[Drives]\nD=" + home_ + "/d\n");
    std::filesystem::create_directories(home_ + "/d/sql");
    start_in("data");
    // Each drive keeps its own current directory. C stays at \DATA while D is at \SQL, so
    // "d:a.sql" becomes D:\SQL\a.sql.
    ASSERT_EQ(DosChangeDirectory("D:\\SQL"), 0);
    const struct {
        const char* name;
        const char* full;  // nullptr: fails
        int error;
    } cases[] = {
        {"..\\X.SQL", "C:\\X.SQL", 0},
        {"\\..", nullptr, ERANGE},
        {"..\\..\\X.SQL", nullptr, ERANGE},
        {"sub/file.sql", "C:\\DATA\\sub\\file.sql", 0},
        {"", "C:\\DATA", 0},
        {"C:", "C:\\DATA", 0},
        {"d:", "D:\\SQL", 0},
        {"C:\\", "C:\\", 0},
        {"c:\\x.sql", "c:\\x.sql", 0},
        {"/x/./y/../z", "C:\\x\\z", 0},
        {"d:a.sql", "D:\\SQL\\a.sql", 0},
        {"d:..", "D:\\", 0},
        {".", "C:\\DATA", 0},
        {"..", "C:\\", 0},
        {"a\\\\b\\", "C:\\DATA\\a\\b", 0},
        {"nowhere\\*.SQL", "C:\\DATA\\nowhere\\*.SQL", 0},
        {"q:x.sql", nullptr, EACCES},
        {"q:\\x.sql", "q:\\x.sql", 0},
    };
    // Rising above the root fails with ERANGE. A relative path on the unmapped q: fails with
    // EACCES, while an absolute q: path passes untouched. A given drive letter keeps its case, and
    // doubled or trailing backslashes are dropped.
    for (const auto& c : cases) {
        char result[PATH_BUFFER_SIZE] = "unchanged";
        // Setting 99 first shows that a successful FullPath sets the error number to 0.
        SetFileErrno(99);
        const BOOL ok = FullPath(result, c.name, sizeof result);
        EXPECT_EQ(ok, c.full != nullptr) << c.name;
        if (c.full) {
            EXPECT_STREQ(result, c.full) << c.name;
        }
        EXPECT_EQ(GetFileErrno(), c.error) << c.name;
    }
}

TEST_F(FileNames, FullPathFailsWhenTheResultDoesNotFit) {
    start_in("data");
    char result[PATH_BUFFER_SIZE];
    // "C:\DATA\abc" is 11 characters, and its terminator makes 12. "abcd" would need 13, so it
    // fails with ERANGE.
    EXPECT_TRUE(FullPath(result, "abc", 12));  // C:\DATA\abc and its terminator
    EXPECT_STREQ(result, "C:\\DATA\\abc");
    EXPECT_FALSE(FullPath(result, "abcd", 12));
    EXPECT_EQ(GetFileErrno(), ERANGE);
    // 300 characters cannot fit PATH_BUFFER_SIZE, so this fails with ERANGE too.
    EXPECT_FALSE(FullPath(result, std::string(300, 'x').c_str(), sizeof result));
    EXPECT_EQ(GetFileErrno(), ERANGE);
}

// The extension starts at the last dot of the name part. A dot in a directory does not count, and
// a trailing dot is kept as the extension.
TEST(PathParts, SplitPath) {
    const struct {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:\\DATA\\REPORT.SQL", "C:", "\\DATA\\", "REPORT", ".SQL"},
        {"A.B.C", "", "", "A.B", ".C"},
        {".SQL", "", "", "", ".SQL"},
        {"C:\\DIR.X\\NAME", "C:", "\\DIR.X\\", "NAME", ""},
        {"c:dir/sub/", "c:", "dir/sub/", "", ""},
        {"x:", "x:", "", "", ""},
        {"REPORT.", "", "", "REPORT", "."},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        // The "?" fill shows whether SplitPath wrote every part, including empty ones.
        char drive[PATH_DRIVE_SIZE] = "?";
        char directory[PATH_PART_SIZE] = "?";
        char name[PATH_PART_SIZE] = "?";
        char extension[PATH_PART_SIZE] = "?";
        SplitPath(c.path, drive, directory, name, extension);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(directory, c.directory) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(extension, c.extension) << c.path;
    }
    // Parts may be left out, and each is cut at 255 characters.
    char name[PATH_PART_SIZE];
    // nullptr parts are skipped. The name here is 300 characters, and only its first 255 are kept.
    SplitPath(("C:\\" + std::string(300, 'N') + ".SQL").c_str(), nullptr, nullptr, name, nullptr);
    EXPECT_EQ(std::string(name), std::string(255, 'N'));
}

// MakePath adds a colon after a bare drive letter, a backslash after a directory without one and a
// dot before an extension without one. nullptr parts are left out.
TEST(PathParts, MakePath) {
    const struct {
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
        const char* path;
    } cases[] = {
        {"C:", "\\DATA\\", "REPORT", ".SQL", "C:\\DATA\\REPORT.SQL"},
        {"c", "\\DATA", "*", "*", "c:\\DATA\\*.*"},
        {"", "dir/", "A", "", "dir/A"},
        {nullptr, nullptr, "A", "B", "A.B"},
        {"D:", nullptr, nullptr, nullptr, "D:"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        char path[PATH_BUFFER_SIZE] = "?";
        MakePath(path, c.drive, c.directory, c.name, c.extension);
        EXPECT_STREQ(path, c.path);
    }
    // The Save File dialog's pattern from a pad's name.
    char drive[PATH_DRIVE_SIZE], directory[PATH_PART_SIZE], pattern[PATH_BUFFER_SIZE];
    SplitPath("C:\\DATA\\REPORT.SQL", drive, directory, nullptr, nullptr);
    MakePath(pattern, drive, directory, "*", ".*");
    EXPECT_STREQ(pattern, "C:\\DATA\\*.*");
    // The result never runs past a path buffer.
    const std::string part(255, 'p');
    // Sixteen spare bytes prefilled with '#' show that writing stops at PATH_BUFFER_SIZE - 1
    // characters plus the terminator.
    char big[PATH_BUFFER_SIZE + 16];
    std::memset(big, '#', sizeof big);
    MakePath(big, "C:", part.c_str(), part.c_str(), part.c_str());
    EXPECT_EQ(std::strlen(big), PATH_BUFFER_SIZE - 1u);
    EXPECT_EQ(big[PATH_BUFFER_SIZE], '#');
}

// The name part may have at most 8 characters and the extension at most 3; "A.B.SQL" passes
// because "A.B" has 3. Directory length is not checked, wildcards pass, and a space fails.
TEST(PathParts, IsValidFileNameAndHasWildcard) {
    const struct {
        const char* path;
        bool valid;
    } names[] = {
        {"C:\\A\\ABCDEFGH.SQL", true},
        {"C:\\A\\ABCDEFGHI.SQL", false},
        {"C:\\A\\ABC.SQLX", false},
        {"C:\\A\\A.B.SQL", true},
        {"C:\\A\\README", true},
        {"C:\\VERYLONGDIRECTORY\\A.SQL", true},
        {"C:\\A\\*.SQL", true},
        {"C:\\A\\.SQL", true},
        {"C:\\A\\MONTHLY REPORT.SQL", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(IsValidFileName(n.path), n.valid) << n.path;

    const struct {
        const char* name;
        bool wild;
    } wildcards[] = {
        {"C:\\DATA\\*.SQL", true},
        {"C:\\D?TA\\X.SQL", true},
        {"REPORT.SQL", false},
        {"", false},
        {"?", true},
    };
    // A '?' or '*' anywhere counts, including in the directory part.
    for (const auto& w : wildcards)
        EXPECT_EQ(HasWildcard(w.name), w.wild) << w.name;
}

// These numbers are ids in the program's string table. Any error number not listed, such as 5 or
// -1, maps to 14 like ERANGE.
TEST(FileErrors, ChooseTheirMessageByErrorNumber) {
    const struct {
        int error;
        UINT string;
    } cases[] = {
        {0, 8},       {ENOENT, 13}, {EACCES, 9}, {EEXIST, 10}, {EINVAL, 11},
        {EMFILE, 12}, {ERANGE, 14}, {5, 14},     {-1, 14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorStringId(c.error), c.string) << c.error;
}

}  // namespace
