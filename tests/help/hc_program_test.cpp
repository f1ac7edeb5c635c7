// hc as a program: its messages, its exit status and its whole-or-nothing output.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "help_file.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the temporary directory, and hc runs inside it, so the file
// names the tests pass and read are all relative to that folder.
class HcProgram : public testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the process id, so separate test runs don't share one; tests
        // in the same run reuse the name in turn, because TearDown removes the folder each time.
        dir_ = fs::temp_directory_path() / ("ky-hc-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs hc in the test's folder; answers its exit status.
    int hc(const std::string& args) {
        // The arguments are pasted in without quotes, so the shell splits them into words.
        // Standard error goes to stderr.txt inside the folder, where read() can get it and where
        // it counts as one of the folder's entries.
        std::string command = "cd '" + dir_.string() + "' && '" KY_BINARY_DIR "/tools/hc/hc' " +
                              args + " 2>stderr.txt";
        int status = std::system(command.c_str());
        // A run that ends by a signal gives -1, so a crash never matches an expected status of 0,
        // 1 or 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(HcProgram, ErrorsGoToStandardErrorAndNothingIsWritten) {
    write("BAD.help", "@topic a\n@title A\n@contents\nsee [[b|B]]\n@topic a\n@title Again\n");
    write("OUT.HLP", "old contents");
    EXPECT_EQ(hc("BAD.help -o OUT.HLP"), 1);
    EXPECT_EQ(read("stderr.txt"),
              "BAD.help(4): unknown context 'b' in a jump\n"
              "BAD.help(5): a second topic named 'a'\n");
    // After a failed compile the old output is still there, unchanged.
    EXPECT_EQ(read("OUT.HLP"), "old contents");
    EXPECT_EQ(hc("MISSING.help -o OUT.HLP"), 1);
    // With no output file named, the status is 2, not the 1 of a bad or missing source.
    EXPECT_EQ(hc("BAD.help"), 2);  // no output named
}

TEST_F(HcProgram, WritesTheFileWholeInPlaceOfTheOld) {
    write("GOOD.help", "@title T\n@topic a\n@title A\n@contents\nText.\n");
    write("OUT.HLP", "old contents");
    ASSERT_EQ(hc("GOOD.help -o OUT.HLP"), 0) << read("stderr.txt");
    std::string error;
    auto file = help::HelpFile::open((dir_ / "OUT.HLP").string(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->title(), "T");
    std::size_t entries = 0;
    // Every entry in the folder is counted, so any temporary file hc left behind would make the
    // count 4 or more.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
        ++entries;
    EXPECT_EQ(entries, 3u);  // the source, the output, stderr.txt: no temporary left
}

}  // namespace
