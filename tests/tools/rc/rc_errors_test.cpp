// Faulty scripts: the resource compiler names the file and line of the fault,
// exits with a failure status and writes no output.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ErrorCase {
    const char* what;
    const char* script;
    // Matched as a substring, so "bad.rc:" with no line number accepts any line; the unclosed #if
    // case relies on this.
    const char* where;           // file:line expected in the message
    const char* message;         // part of the message
    const char* icon = nullptr;  // contents of bad_icon.txt, when the case needs it
};

// Builds 32 lines of 32 '0' characters, except index 4 (the fifth line), which has 31 'F'
// characters. That short row is why the icon case expects "bad_icon.txt:5:" and "31 pixels, not
// 32".
std::string icon_with_short_row() {
    std::string s;
    for (int i = 0; i < 32; ++i)
        s += (i == 4 ? std::string(31, 'F') : std::string(32, '0')) + "\n";
    return s;
}

// Defined before kCases in the same file, so it is built first; at namespace scope it outlives
// kCases, which keeps the c_str() pointer stored there valid for the whole run.
const std::string kShortRowIcon = icon_with_short_row();

const ErrorCase kCases[] = {
    {"missing comma", "1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n    MENUITEM \"x\" 5\n  END\nEND\n",
     "bad.rc:5:", "expected ','"},
    {"undefined name", "STRINGTABLE\nBEGIN\n  NOPE, \"x\"\nEND\n",
     "bad.rc:3:", "'NOPE' is not defined"},
    {"string twice", "STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n",
     "bad.rc:4:", "string 1 is defined twice"},
    {"unterminated string", "STRINGTABLE\nBEGIN\n  1, \"abc\nEND\n",
     "bad.rc:3:", "unterminated string"},
    {"string too long", nullptr, "bad.rc:3:", "longer than 255 characters"},
    {"missing include", "\n#include \"missing.h\"\n",
     "bad.rc:2:", "cannot find include file 'missing.h'"},
    {"shift without virtkey", "K ACCELERATORS\nBEGIN\n  \"a\", 1, SHIFT\nEND\n",
     "bad.rc:3:", "only to VIRTKEY"},
    {"bad control character", "K ACCELERATORS\nBEGIN\n  \"^1\", 1\nEND\n",
     "bad.rc:3:", "not a control character"},
    {"icon row too short", "I ICON \"bad_icon.txt\"\n", "bad_icon.txt:5:", "31 pixels, not 32",
     kShortRowIcon.c_str()},
    {"missing icon file", "I ICON \"nowhere.txt\"\n", "bad.rc:1:", "cannot find icon file"},
    {"name for an undefined resource", "NAMETABLE\nBEGIN\n  DIALOG 3, \"Nope\"\nEND\n",
     "bad.rc:3:", "not defined above it"},
    {"resource twice", "1 RCDATA { 1 }\n\n1 RCDATA { 2 }\n", "bad.rc:3:", "defined twice"},
    {"unclosed #if", "#ifdef X\n1 RCDATA { 1 }\n", "bad.rc:", "#if without #endif"},
    {"unknown control", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER 1, 0, 0, 1, 1\nEND\n",
     "bad.rc:3:", "unknown control statement 'SLIDER'"},
    {"empty popup", "1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n  END\nEND\n",
     "bad.rc:3:", "has no items"},
    {"number too large for a word", "70000 RCDATA { 1 }\n", "bad.rc:1:", "does not fit in 16 bits"},
    {"missing END", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\n",
     "bad.rc:1:", "DIALOG without END"},
    {"bad escape", "STRINGTABLE\nBEGIN\n  1, \"a\\qb\"\nEND\n", "bad.rc:3:", "unknown escape \\q"},
    {"#error", "#error stop here\n", "bad.rc:1:", "#error stop here"},
};

// The exit code (-1 if the compiler could not be started or did not exit normally) and everything
// it printed.
struct RcRun {
    int status;
    std::string output;
};

RcRun run_rc(const fs::path& dir) {
    // "2>&1" sends stderr into the same pipe, so the error messages end up in output; "-o" points
    // at out.cpp in the case's directory, which each case then checks was never written.
    const std::string command = std::string(KY_RC_PATH) + " -m BAD -o " +
                                (dir / "out.cpp").string() + " " + (dir / "bad.rc").string() +
                                " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, "popen failed"};
    std::string output;
    std::array<char, 512> buf{};
    // fgets stops after 511 characters, so a long line arrives in pieces; appending every piece
    // keeps the text whole.
    while (std::fgets(buf.data(), buf.size(), pipe) != nullptr)
        output += buf.data();
    const int status = pclose(pipe);
    // WEXITSTATUS is only defined for a normal exit, so a run ended by a signal becomes -1 and
    // fails the check for status 1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(RcErrors, EachFaultIsNamedWithFileAndLine) {
    // The process id keeps two runs of this test at the same time from sharing one directory.
    const fs::path dir = fs::temp_directory_path() / ("ky_rc_errors_" + std::to_string(getpid()));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's bad.rc, bad_icon.txt and any out.cpp, so every case starts
        // from an empty directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string script = c.script != nullptr ? c.script : "";
        if (c.script == nullptr)  // the long string
            script = "STRINGTABLE\nBEGIN\n  1, \"" + std::string(256, 'x') + "\"\nEND\n";
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the compiler reads it.
        std::ofstream(dir / "bad.rc") << script;
        if (c.icon != nullptr) std::ofstream(dir / "bad_icon.txt") << c.icon;

        const RcRun r = run_rc(dir);
        // Status 1 marks a faulty script, apart from the status 2 that a usage error gives in the
        // next test.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.where), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("error: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "out.cpp"));
    }
    fs::remove_all(dir);
}

TEST(RcErrors, UsageWithoutAScript) {
    const std::string command = std::string(KY_RC_PATH) + " -m X 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 256> buf{};
    std::string output;
    while (std::fgets(buf.data(), buf.size(), pipe) != nullptr)
        output += buf.data();
    const int status = pclose(pipe);
    // Status 2 is the usage failure, which is different from the status 1 of a faulty script.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("usage:"), std::string::npos);
}

}  // namespace
