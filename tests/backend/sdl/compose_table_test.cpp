// The input method's compose table is cut to the sequences of characters
// the platform's text can hold; the user's own table and other codesets are
// left alone, and the cut copy is made once per system table.
#include "platform/backend/sdl/compose_table.h"

#include "tests/faults/disk_faults.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using backend::x11::ansi_compose_file;
using backend::x11::ansi_compose_lines;
using backend::x11::system_compose_file;

TEST(ComposeTable, KeepsTheSequencesOfAnsiCharactersLineForLine) {
    struct Case {
        const char* line;
        bool kept;
    };
    const Case cases[] = {
        {"<dead_acute> <e>\t\t: \"é\"\teacute # LATIN SMALL LETTER E WITH ACUTE", true},
        {"<Multi_key> <C> <equal> : \"€\" EuroSign", true},  // 0x80 in the ANSI set
        {"<Multi_key> <slash> <slash>\t: \"\\\\\"\tbackslash", true},
        {"<Multi_key> <quotedbl> <quotedbl> : \"\\\"\" quotedbl", true},
        {"<Multi_key> <a> <e> : \"\\303\\246\" ae", true},  // æ in octal bytes
        {"<Multi_key> <a> <a> : \"\\346\"", false},         // a byte that is no UTF-8 character
        {"<Multi_key> <o> <e> : \"\\xc5\\x93\" oe", true},  // œ in hexadecimal bytes
        {"<dead_tilde> <space> : asciitilde", true},        // a keysym alone
        {"<dead_doubleacute> <o> : \"ő\" odoubleacute", false},  // not in the ANSI set
        {"<Multi_key> <colon> <parenright> : \"☺\" U263A", false},
        {"<Multi_key> <F> <i> : \"ﬁ\" U0FB01", false},
        {"<Multi_key> <n> <g> : \"ng\"", false},  // two characters
        {"<Multi_key> <x> : \"\\xzz\"", false},   // a broken escape
        {"# a comment : \"é\"", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Each line is tested alone with its end. A kept line comes back unchanged and a dropped
        // one as an empty text; the result is present even when nothing is kept.
        auto cut = ansi_compose_lines(std::string(c.line) + "\n");
        ASSERT_TRUE(cut) << c.line;
        EXPECT_EQ(*cut, c.kept ? std::string(c.line) + "\n" : "") << c.line;
    }
    // Order and the lines' own text are kept; a last line without its end
    // gets one.
    auto cut = ansi_compose_lines("<a> <b> : \"á\"\n<c> : \"ő\"\n  <d> : \"ä\"");
    ASSERT_TRUE(cut);
    // The middle line's ő is dropped, the indent of <d> survives, and the unterminated last line
    // gains its newline.
    EXPECT_EQ(*cut, "<a> <b> : \"á\"\n  <d> : \"ä\"\n");
    // A table that includes another is not cut here.
    EXPECT_FALSE(ansi_compose_lines("include \"%L\"\n<a> : \"á\"\n"));
}

class ComposeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kycomposeXXXXXX";
        // mkdtemp fills in the Xs in place, so pattern then holds the path of the folder it made.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        locales_ = root_ + "/locale";
        std::filesystem::create_directories(locales_ + "/en_US.UTF-8");
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::create_directories(root_ + "/cache");
        // Maps tables to locales. The en_US.UTF-8 table is named for two locales, once with the
        // colon and once without, and the lookup of C.UTF-8 reaches it through the second.
        write(locales_ + "/compose.dir",
              "# comment\niso8859-1/Compose:\t\tC\nen_US.UTF-8/Compose:\t\ten_US.UTF-8\n"
              "en_US.UTF-8/Compose\t\tC.UTF-8\n");
        // The aliases let POSIX reach C and the lower-case en_US.utf8 reach en_US.UTF-8.
        write(locales_ + "/locale.alias", "POSIX:\t\tC\nen_US.utf8:\t\ten_US.UTF-8\n");
        // One line inside the ANSI set and one outside it, so a cut copy holds only the é line.
        write(locales_ + "/en_US.UTF-8/Compose",
              "# the table\n<dead_acute> <e> : \"é\" eacute\n<dead_doubleacute> <o> : \"ő\"\n");
        // Every variable the lookup reads is saved and cleared so the host's settings cannot steer
        // it; TearDown puts them back.
        for (const char* name :
             {"XLOCALEDIR", "XCOMPOSEFILE", "HOME", "LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("XLOCALEDIR", locales_.c_str(), 1);
        ::setenv("HOME", (root_ + "/home").c_str(), 1);
        ::setenv("LANG", "en_US.utf8", 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::filesystem::remove_all(root_);
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string root_, locales_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ComposeFiles, TheLocalesTableIsFoundDirectlyOrThroughItsAlias) {
    const std::string table = locales_ + "/en_US.UTF-8/Compose";
    EXPECT_EQ(system_compose_file(locales_, "en_US.UTF-8"), table);
    EXPECT_EQ(system_compose_file(locales_, "C.UTF-8"), table);
    EXPECT_EQ(system_compose_file(locales_, "en_US.utf8"), table);  // by locale.alias
    // POSIX goes through its alias to C, whose entry is the Latin-1 table.
    EXPECT_EQ(system_compose_file(locales_, "POSIX"), locales_ + "/iso8859-1/Compose");
    EXPECT_EQ(system_compose_file(locales_, "xx_YY.UTF-8"), std::nullopt);
    EXPECT_EQ(system_compose_file(root_ + "/nowhere", "en_US.UTF-8"), std::nullopt);
}

TEST_F(ComposeFiles, TheCutCopyIsMadeOnceAndKeptForItsTable) {
    const std::string cache = root_ + "/cache";
    auto made = ansi_compose_file(cache);
    ASSERT_TRUE(made);
    EXPECT_EQ(std::filesystem::path(*made).parent_path(), cache);
    EXPECT_EQ(read(*made), "<dead_acute> <e> : \"é\" eacute\n");
    // Found again, not made again: one file, and nothing left over.
    struct stat first {};
    // The same inode after the second call shows the copy was found, not written again or
    // replaced.
    ASSERT_EQ(::stat(made->c_str(), &first), 0);
    EXPECT_EQ(ansi_compose_file(cache), made);
    struct stat again {};
    ASSERT_EQ(::stat(made->c_str(), &again), 0);
    EXPECT_EQ(first.st_ino, again.st_ino);
    // A single entry means no temporary file is left beside the copy.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache),
                            std::filesystem::directory_iterator()),
              1);
    // The system's table changed: a copy of the new one.
    write(locales_ + "/en_US.UTF-8/Compose", "<dead_grave> <a> : \"à\" agrave\n");
    auto remade = ansi_compose_file(cache);
    ASSERT_TRUE(remade);
    // The copy's name follows the table, so a changed table gets a new file rather than the old
    // one.
    EXPECT_NE(remade, made);
    EXPECT_EQ(read(*remade), "<dead_grave> <a> : \"à\" agrave\n");
}

TEST_F(ComposeFiles, ADiskThatFailsLeavesNoCopyAndTheSystemsTableIsRead) {
    const std::string cache = root_ + "/cache";
    for (test::Fault fault :
         {test::Fault::kNoSpace, test::Fault::kShortWrite, test::Fault::kRenameFails}) {
        {
            test::DiskFault failing(fault);
            EXPECT_EQ(ansi_compose_file(cache), std::nullopt) << test::fault_name(fault);
            // A count above zero proves the call met the fault rather than failing for some other
            // reason.
            EXPECT_GT(failing.injected(), 0) << test::fault_name(fault);
        }
        EXPECT_TRUE(std::filesystem::is_empty(cache)) << test::fault_name(fault);
    }
    // An empty copy (the system stopped while it was written) is made again.
    auto made = ansi_compose_file(cache);
    ASSERT_TRUE(made);
    // Truncating to empty stands for a write cut short. The next call must answer the same path
    // with its content restored.
    std::ofstream(*made, std::ios::trunc).close();
    EXPECT_EQ(ansi_compose_file(cache), made);
    EXPECT_EQ(read(*made), "<dead_acute> <e> : \"é\" eacute\n");
}

TEST_F(ComposeFiles, TheUsersOwnTableOrAnotherCodesetIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"XCOMPOSEFILE", [] { ::setenv("XCOMPOSEFILE", "/somewhere/Compose", 1); }},
        {"~/.XCompose", [&] { write(root_ + "/home/.XCompose", "include \"%L\"\n"); }},
        {"a Latin-1 locale", [] { ::setenv("LC_ALL", "POSIX", 1); }},
        {"a locale without a table", [] { ::setenv("LC_CTYPE", "xx_YY.UTF-8", 1); }},
        {"a cache that is no file",
         [&] {
             // Makes a real copy first, then swaps each entry in the cache for a folder of the
             // same name, so the cached path is no regular file.
             ASSERT_TRUE(ansi_compose_file(root_ + "/cache"));
             for (const auto& e : std::filesystem::directory_iterator(root_ + "/cache")) {
                 std::filesystem::remove(e.path());
                 std::filesystem::create_directory(e.path());
             }
         }},
    };
    for (const Case& c : cases) {
        // TearDown then SetUp restores the environment and rebuilds the folders, so each case
        // starts clean.
        TearDown();
        SetUp();
        c.arrange();
        // Every case must answer nullopt: no cut copy is made or used.
        EXPECT_EQ(ansi_compose_file(root_ + "/cache"), std::nullopt) << c.what;
    }
}

}  // namespace
