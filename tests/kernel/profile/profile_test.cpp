/*
 * Exercises the profile API against WIN.INI and private files in the temporary Windows directory
 * that ProfileTest sets up, where every test starts with no folder at all. Reading is checked for
 * defaults, case-insensitive section and key names, integer parsing, truncation to the buffer, key
 * listing and tolerance of malformed text. Writing is checked for keeping every other line in
 * place, creating the folder and file with private modes, replacing the file as a whole, leaving
 * it untouched on failure, and refusing names or values that could add entries.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "profile_fixture.h"
#include "win/files.h"
#include "win/profile.h"

namespace {

// The buffer is filled with '#' first, so a missing terminator, or a count that disagrees with the
// string written, fails the length check. "(default)" shows when the default was used, and size
// defaults to less than the buffer.
std::string get(LPCSTR section, LPCSTR key, LPCSTR def = "(default)", int size = 256) {
    char out[512];
    std::memset(out, '#', sizeof out);
    const int n = GetProfileString(section, key, def, out, size);
    EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
    return out;
}

// A key present with an empty value gives "", not the default, and a null default also gives "".
TEST_F(ProfileTest, MissingGivesDefaultPresentEmptyGivesEmpty) {
    write_file("WIN.INI", "[TamorKy]\r\nUserName=\r\nUserPassword=secret\r\n[intl]\r\nsDate=\r\n");
    EXPECT_EQ(get("TamorKy", "UserName"), "");
    EXPECT_EQ(get("TamorKy", "UserPassword"), "secret");
    EXPECT_EQ(get("TamorKy", "DataFilePath"), "(default)");
    EXPECT_EQ(get("intl", "sDate", "/"), "");
    EXPECT_EQ(get("intl", "sTime", ":"), ":");
    EXPECT_EQ(get("nowhere", "sTime", ":"), ":");
    EXPECT_EQ(get("TamorKy", "Missing", nullptr), "");
}

TEST_F(ProfileTest, AProfileChangedOnTheSpotIsReadAfresh) {
    write_file("WIN.INI", "[TamorDba]\r\nEngine=SQLite\r\n");
    // A profile left alone for a while may be kept between readings.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(get("TamorDba", "Engine"), "SQLite");
    EXPECT_EQ(get("TamorDba", "Engine"), "SQLite");
    // Rewritten in place at once, in the same instant and at the same size.
    {
        std::fstream f(path("WIN.INI"), std::ios::in | std::ios::out | std::ios::binary);
        // Offset 19 is just past the section line and "Engine=" (10 + 2 + 7 bytes), so six bytes
        // overwrite the six-byte value and the file size stays the same; the next read must still
        // see the new value.
        f.seekp(19);
        f << "sqlit3";
    }
    EXPECT_EQ(get("TamorDba", "Engine"), "sqlit3");
    // A write through the API is also seen at once.
    ASSERT_TRUE(WriteProfileString("TamorDba", "Engine", "PostgreSQL"));
    EXPECT_EQ(get("TamorDba", "Engine"), "PostgreSQL");
}

TEST_F(ProfileTest, NoFileAtAllGivesDefaults) {
    EXPECT_EQ(get("windows", "device", ""), "");
    EXPECT_EQ(GetProfileInt("TamorKy", "AutoStart", 0), 0);
    // windir_ was never made, so reading must not create it.
    EXPECT_FALSE(std::filesystem::exists(windir_));  // reading creates nothing
}

TEST_F(ProfileTest, NamesMatchWithoutRegardToCase) {
    // Spaces around key and value are dropped, so " bob smith " reads as "bob smith". Case folding
    // also covers bytes above 0x7F, as the last lookup uses the other case of each.
    write_file("WIN.INI", "[tamorky]\nUSERNAME = bob smith \n[\xC9t\xE9]\ncl\xE9=1\n");
    EXPECT_EQ(get("TamorKy", "UserName"), "bob smith");
    EXPECT_EQ(get("TAMORKY", "username"), "bob smith");
    EXPECT_EQ(get("\xE9T\xC9", "CL\xC9"), "1");
}

TEST_F(ProfileTest, IntegersAreTheLeadingDigits) {
    write_file("WIN.INI",
               "[n]\nplain=12\ntrailing=12abc\nletters=abc\nempty=\nspaced=  7  \n"
               "negative=-5\nbig=70000\n");
    // Parsing takes the leading digits after spaces: "12abc" gives 12; "abc", "" and "-5" give 0;
    // and 70000 wraps to 4464. A missing key returns the default as an unsigned 16-bit value, so
    // -1 comes back as 65535.
    struct Row {
        const char* key;
        int def;
        UINT expected;
    } rows[] = {
        {"plain", 9, 12},    {"trailing", 9, 12},    {"letters", 9, 0}, {"empty", 9, 0},
        {"spaced", 9, 7},    {"negative", 9, 0},     {"big", 9, 4464},  // 70000 mod 65536
        {"missing", 42, 42}, {"missing", -1, 65535},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GetProfileInt("n", row.key, row.def), row.expected) << row.key;
    }
}

TEST_F(ProfileTest, LongValueIsCutToTheBuffer) {
    write_file("WIN.INI", "[s]\nk=abcdef\n");
    // The size counts the terminator: 4 leaves three characters, 3 leaves two characters of the
    // default, 1 leaves only the terminator, and 0 writes nothing and returns 0.
    EXPECT_EQ(get("s", "k", "", 4), "abc");
    EXPECT_EQ(get("s", "missing", "uvwxyz", 3), "uv");
    EXPECT_EQ(get("s", "k", "", 1), "");
    char untouched = '#';
    EXPECT_EQ(GetProfileString("s", "k", "", &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(ProfileTest, NullKeyListsTheKeys) {
    write_file("WIN.INI", "[s]\nfirst=1\n; note\nsecond=2\nFIRST=3\n[t]\nother=4\n");
    char out[64];
    std::memset(out, '#', sizeof out);
    // With a null key, the section's keys come back each ended by a NUL, with one more NUL at the
    // end. The comment line is skipped, and FIRST is not listed again beside first. The count 13
    // is "first" plus "second" with their terminators, without the last NUL.
    EXPECT_EQ(GetProfileString("s", nullptr, "", out, sizeof out), 13);
    EXPECT_EQ(std::string(out, 14), std::string("first\0second\0\0", 14));
    std::memset(out, '#', sizeof out);
    // With room for 9 bytes, the second key is cut to "s" yet keeps its own NUL and the closing
    // one. The count 7 covers "first", "s" and their terminators.
    EXPECT_EQ(GetProfileString("s", nullptr, "", out, 9), 7);  // cut, still two terminators
    EXPECT_EQ(std::string(out, 9), std::string("first\0s\0\0", 9));
}

TEST_F(ProfileTest, WriteKeepsEveryOtherLineCommentAndOrder) {
    const std::string before =
        "; WIN.INI of a test\r\n"
        "[windows]\r\n"
        "device=PCL,HPPCL,LPT1:\r\n"
        "\r\n"
        "[TamorKy]\r\n"
        "; the user's options\r\n"
        "Acknowledge = 1\r\n"
        "WarnOnClose=1\r\n"
        "\r\n"
        "; international settings follow\r\n"
        "[intl]\r\n"
        "iDate=1\r\n";
    // Only the lines written change. The key keeps its old spelling but loses the spaces around
    // '='. A new key goes after the section's last entry, before the blank line and comment that
    // follow. A new section is added after a blank line, all with the file's CRLF endings.
    write_file("WIN.INI", before);
    EXPECT_TRUE(
        WriteProfileString("tamorky", "acknowledge", "0"));        // in place, key kept as spelled
    EXPECT_TRUE(WriteProfileString("TamorKy", "AutoStart", "1"));  // after the section's last entry
    EXPECT_TRUE(WriteProfileString("colors", "Window", "255 255 255"));  // new section at the end
    EXPECT_EQ(read_file("WIN.INI"),
              "; WIN.INI of a test\r\n"
              "[windows]\r\n"
              "device=PCL,HPPCL,LPT1:\r\n"
              "\r\n"
              "[TamorKy]\r\n"
              "; the user's options\r\n"
              "Acknowledge=0\r\n"
              "WarnOnClose=1\r\n"
              "AutoStart=1\r\n"
              "\r\n"
              "; international settings follow\r\n"
              "[intl]\r\n"
              "iDate=1\r\n"
              "\r\n"
              "[colors]\r\n"
              "Window=255 255 255\r\n");
    EXPECT_EQ(get("TamorKy", "Acknowledge"), "0");
    EXPECT_EQ(GetProfileInt("TamorKy", "AutoStart", 0), 1);
}

TEST_F(ProfileTest, NullValueRemovesKeyAndNullKeyRemovesSection) {
    write_file("WIN.INI", "[a]\nx=1\ny=2\n[b]\nz=3\n[c]\nw=4\n");
    // A null value deletes one key, a null key deletes the whole section with its header, and
    // deleting a key that is not there still succeeds.
    EXPECT_TRUE(WriteProfileString("a", "x", nullptr));
    EXPECT_TRUE(WriteProfileString("b", nullptr, nullptr));
    EXPECT_TRUE(WriteProfileString("a", "missing", nullptr));
    EXPECT_EQ(read_file("WIN.INI"), "[a]\ny=2\n[c]\nw=4\n");
    EXPECT_EQ(get("b", "z"), "(default)");
}

TEST_F(ProfileTest, FirstWriteCreatesFolderAndFilePrivately) {
    ASSERT_FALSE(std::filesystem::exists(windir_));
    // The first write creates the folder with mode 0700 and the file with 0600, and writes CRLF
    // line ends.
    EXPECT_TRUE(WriteProfileString("TamorKy", "WarnOnClose", "1"));
    struct stat st {};
    ASSERT_EQ(::stat(windir_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(path("WIN.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read_file("WIN.INI"), "[TamorKy]\r\nWarnOnClose=1\r\n");
}

TEST_F(ProfileTest, WriteReplacesTheFileAtomically) {
    write_file("WIN.INI", "[a]\nx=1\n");
    ::chmod(path("WIN.INI").c_str(), 0640);
    // A reader that opened the file before the write still sees the whole old text.
    std::ifstream old_reader(path("WIN.INI"), std::ios::binary);
    // The reader opened beforehand still reads the old text afterwards, so the write puts a new
    // file in place instead of rewriting the old one. The directory then holds only WIN.INI, which
    // keeps mode 0640.
    EXPECT_TRUE(WriteProfileString("a", "x", "2"));
    std::ostringstream seen;
    seen << old_reader.rdbuf();
    EXPECT_EQ(seen.str(), "[a]\nx=1\n");
    EXPECT_EQ(read_file("WIN.INI"), "[a]\nx=2\n");
    // No temporary file is left behind, and the file keeps its mode.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(windir_))
        ++entries;
    EXPECT_EQ(entries, 1);
    struct stat st {};
    ::stat(path("WIN.INI").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProfileTest, FailedWriteLeavesTheFileAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
    write_file("WIN.INI", "[a]\nx=1\n");
    ::chmod(windir_.c_str(), 0500);
    // With the folder at 0500 no new file can be made beside WIN.INI, so the write fails and the
    // old text stays. The mode is put back before reading so cleanup can work.
    EXPECT_FALSE(WriteProfileString("a", "x", "2"));
    ::chmod(windir_.c_str(), 0700);
    EXPECT_EQ(read_file("WIN.INI"), "[a]\nx=1\n");
}

TEST_F(ProfileTest, ReadOnlyFileIsNeverReplaced) {
    write_file("WIN.INI", "[TamorKy]\r\nAcknowledge=0\r\n");
    ::chmod(path("WIN.INI").c_str(), 0444);
    struct stat before {};
    ::stat(path("WIN.INI").c_str(), &before);
    // A read-only file is refused with EACCES, reported by GetFileErrno, even though the folder is
    // writable. The unchanged inode and mode show the file was not swapped for a new one.
    EXPECT_FALSE(WriteProfileString("TamorKy", "Acknowledge", "1"));
    EXPECT_EQ(GetFileErrno(), EACCES);
    const char entries[] = "UserName=demo\0UserPassword=secret\0";
    EXPECT_FALSE(WriteProfileEntries("TamorKy", entries));
    EXPECT_EQ(GetFileErrno(), EACCES);
    struct stat after {};
    ::stat(path("WIN.INI").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mode & 0777, 0444u);
    EXPECT_EQ(read_file("WIN.INI"), "[TamorKy]\r\nAcknowledge=0\r\n");
    // Unchanged values need no write, so they are no failure.
    EXPECT_TRUE(WriteProfileString("TamorKy", "Acknowledge", "0"));
}

TEST_F(ProfileTest, SeveralKeysGoInOneRewrite) {
    write_file("WIN.INI", "[TamorKy]\r\nUserName=old\r\nDataFilePath=C:\\Q\r\n");
    const char entries[] = "UserName=demo\0UserPassword=a=b\0AutoStart=1\0";
    // Entries are key=value pairs, each ended by a NUL, with an empty entry at the end. The first
    // '=' splits each pair, so "a=b" is the value. Existing keys are changed in place, and new
    // ones are added after the section's last entry in list order.
    EXPECT_TRUE(WriteProfileEntries("TamorKy", entries));
    EXPECT_EQ(read_file("WIN.INI"),
              "[TamorKy]\r\nUserName=demo\r\nDataFilePath=C:\\Q\r\nUserPassword=a=b\r\n"
              "AutoStart=1\r\n");
    // One bad entry and nothing is written.
    const char bad[] = "OpenNew=1\0NoEqualsSign\0";
    // An entry without '=', or one starting with '[', fails the whole list, so OpenNew is never
    // written.
    EXPECT_FALSE(WriteProfileEntries("TamorKy", bad));
    const char header[] = "[x=1\0";
    EXPECT_FALSE(WriteProfileEntries("TamorKy", header));
    EXPECT_EQ(GetProfileInt("TamorKy", "OpenNew", 7), 7u);
}

TEST_F(ProfileTest, WriteIntoAMissingFolderFails) {
    const std::string nowhere = root_ + "/missing/folder/ky.ini";
    // A private file in a folder that does not exist is not written, and no folder is made for it.
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "1", nowhere.c_str()));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/missing"));
}

TEST_F(ProfileTest, MalformedFileIsReadAsFarAsItMakesSense) {
    write_file("WIN.INI",
               "orphan=before any section\n"
               "[broken\n"
               "k=in broken\n"
               "no equals sign here\n"
               "\x01\x02 binary \xFF\n"
               "=empty key\n"
               "[ good ]\r\n"
               "k = v=w \r\n"
               "k=second\n"
               "[good]\n"
               "k=later section\n"
               "last=no newline\x1A");
    // Lines before any section belong to none, "[broken" without a closing bracket still opens
    // section broken, lines that cannot be read are skipped, and "[ good ]" is trimmed to good.
    // When a section appears twice only the first is read, and within it the first entry for a key
    // wins.
    EXPECT_EQ(get("broken", "k"), "in broken");
    EXPECT_EQ(get("good", "k"), "v=w");           // first section, first entry
    EXPECT_EQ(get("good", "last"), "(default)");  // lives in the second [good]
    EXPECT_EQ(get("", "orphan"), "(default)");
    EXPECT_TRUE(WriteProfileString("good", "new", "1"));
    const std::string after = read_file("WIN.INI");
    // Lines that cannot be read are written back byte for byte, and the new key lands after the
    // last entry of the first good section, before the second header.
    EXPECT_NE(after.find("no equals sign here\n\x01\x02 binary \xFF\n"), std::string::npos);
    EXPECT_NE(after.find("k=second\nnew=1\n[good]"), std::string::npos);
}

TEST_F(ProfileTest, ValueWithLineBreakCannotAddEntries) {
    // The value is cut at the line break, so "evil=1" never becomes an entry. Names with '=' or
    // ']', or starting with '[', are refused.
    EXPECT_TRUE(WriteProfileString("s", "k", "a\r\nevil=1"));
    EXPECT_EQ(get("s", "k"), "a");
    EXPECT_EQ(get("s", "evil"), "(default)");
    EXPECT_FALSE(WriteProfileString("s", "x=y", "1"));
    EXPECT_FALSE(WriteProfileString("s]", "k", "1"));
    EXPECT_FALSE(WriteProfileString("s", "[t", "1"));
}

TEST_F(ProfileTest, PrivateProfileWithoutFolderLivesInTheWindowsDirectory) {
    // A bare file name is put in the Windows directory, and later lookups find it whatever the
    // case of the file name, section or key. 10 is the length of "/home/user".
    EXPECT_TRUE(WritePrivateProfileString("drives", "C", "/home/user", "ky.ini"));
    EXPECT_EQ(read_file("ky.ini"), "[drives]\r\nC=/home/user\r\n");
    char out[64];
    EXPECT_EQ(GetPrivateProfileString("DRIVES", "c", "", out, sizeof out, "KY.INI"), 10);
    EXPECT_STREQ(out, "/home/user");
    EXPECT_EQ(GetPrivateProfileInt("drives", "missing", 5, "ky.ini"), 5);
    // The private file is not WIN.INI.
    EXPECT_EQ(get("drives", "C"), "(default)");

    const std::string elsewhere = root_ + "/other.ini";
    // A path with a folder is used as given. With a null file name, the lookup returns the default
    // here.
    EXPECT_TRUE(WritePrivateProfileString("x", "y", "z", elsewhere.c_str()));
    EXPECT_EQ(GetPrivateProfileString("x", "y", "", out, sizeof out, elsewhere.c_str()), 1);
    EXPECT_EQ(GetPrivateProfileString("x", "y", "d", out, sizeof out, nullptr), 1);
    EXPECT_STREQ(out, "d");
}

}  // namespace
