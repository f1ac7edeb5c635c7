// Programs on the window manager meeting on one private desktop: finding a
// window of another program, posting and sending to it, sends that cross,
// its text, a program started as an icon, and a window that has gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dba_exchange.h"
#include "support/desktop_sandbox.h"
#include "windows.h"

namespace {

using test::pump_until;

UINT msgLogOn;
HWND logged_on = 0;
LPARAM from_worker = 0;

LRESULT CALLBACK KYTESTWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != 0 && msg == msgLogOn) {
        logged_on = wParam;
        return 0;
    }
    if (msg == WM_USER + 2) return 41;
    if (msg == WM_USER + 5) from_worker = lParam;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WindowsAcrossProgramsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One private desktop that the started programs share (by inheritance).
        sandbox_ = std::make_unique<test::DesktopSandbox>("w");
        // WinExec finds the stand-in for the DBA, built as "dba", on the PATH.
        std::string path = std::string(DBA_STAND_IN_FOLDER) + ":" + std::getenv("PATH");
        ::setenv("PATH", path.c_str(), 1);
    }
    static void TearDownTestSuite() { sandbox_.reset(); }
    static HWND make_frame() {
        WNDCLASS wc{};
        wc.lpfnWndProc = KYTESTWNDPROC;
        wc.lpszClassName = "Ky";
        RegisterClass(&wc);
        return CreateWindow("Ky", "Query Editor", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0,
                            nullptr);
    }
    static inline std::unique_ptr<test::DesktopSandbox> sandbox_;
};

TEST_F(WindowsAcrossProgramsTest, ProgramsFindPostAndSendToEachOther) {
    msgLogOn = RegisterWindowMessage(DBA_MSG_LOGON);
    UINT msgInitiate = RegisterWindowMessage(DBA_MSG_INITIATE);
    UINT msgStatus = RegisterWindowMessage(DBA_MSG_STATUS);
    HWND frame = make_frame();
    ASSERT_NE(frame, 0);

    ASSERT_GT(WinExec("dba 5", SW_SHOWMINNOACTIVE), 32u);
    HWND dba = 0;
    ASSERT_TRUE(pump_until([&] { return (dba = FindWindow("tamordba", "DBA")) != 0; }));
    EXPECT_TRUE(IsWindow(dba));
    char title[16];
    EXPECT_EQ(GetWindowText(dba, title, sizeof title), 3);
    EXPECT_STREQ(title, DBA_TITLE);
    EXPECT_EQ(SendMessage(dba, WM_USER + 3, 0, 0), 1) << "started as an icon, not active";

    // The greeting: the stand-in answers with TamorLogOn posted to our frame.
    PostMessage(dba, msgInitiate, frame, 0);
    ASSERT_TRUE(pump_until([&] { return logged_on != 0; }));
    EXPECT_EQ(logged_on, dba);

    EXPECT_EQ(SendMessage(dba, msgStatus, frame, 0), 5);
    // The stand-in sends back to us while we wait for it.
    EXPECT_EQ(SendMessage(dba, WM_USER + 1, frame, 0), 42);

    // Our own frame is found by the others, under its current title.
    SetWindowText(frame, "Query Editor - A.SQL");
    EXPECT_EQ(FindWindow(nullptr, "query editor - a.sql"), frame);

    SendMessage(dba, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(dba));
    EXPECT_EQ(SendMessage(dba, msgStatus, frame, 0), 0) << "a window that has gone answers 0";
    DestroyWindow(frame);
}

// The processor time `pid` has used so far, in milliseconds (-1 when unknown).
double cpu_ms(long pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = -1;
    if (schedstat >> ns) return ns / 1e6;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto end = text.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double utime = -1, stime = -1;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) stime = std::atof(field.c_str());
    }
    if (utime < 0 || stime < 0) return -1;
    return (utime + stime) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

TEST_F(WindowsAcrossProgramsTest, AProgramThatAnsweredSendsSleepsWhenIdle) {
    UINT msgStatus = RegisterWindowMessage(DBA_MSG_STATUS);
    HWND frame = make_frame();
    ASSERT_GT(WinExec("dba 3", SW_SHOWNORMAL), 32u);
    HWND dba = 0;
    ASSERT_TRUE(pump_until([&] { return (dba = FindWindow(DBA_CLASS, DBA_TITLE)) != 0; }));
    long pid = static_cast<long>(SendMessage(dba, WM_USER + 6, 0, 0));
    ASSERT_GT(pid, 0);
    // Sends back to back: the stand-in looks for the next one a moment after
    // each answer, and then must sleep.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(SendMessage(dba, msgStatus, frame, 0), 3);
    double before = cpu_ms(pid);
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_LT(cpu_ms(pid) - before, 40.0) << "the stand-in kept running with nothing to do";
    SendMessage(dba, WM_CLOSE, 0, 0);
    DestroyWindow(frame);
}

// Collects every top-level window of class "TamorDba" into the vector in lParam.
BOOL CALLBACK collect_dba(HWND hwnd, LPARAM lParam) {
    char name[16];
    if (GetClassName(hwnd, name, sizeof name) > 0 && std::string(name) == DBA_CLASS)
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

TEST_F(WindowsAcrossProgramsTest, EnumWindowsReachesOtherProgramsAndWorkersPostThroughTheDesktop) {
    HWND frame = make_frame();
    ASSERT_GT(WinExec("dba", SW_SHOWNORMAL), 32u);
    HWND dba = 0;
    ASSERT_TRUE(pump_until([&] { return (dba = FindWindow(DBA_CLASS, DBA_TITLE)) != 0; }));
    std::vector<HWND> found;
    EXPECT_TRUE(EnumWindows(collect_dba, reinterpret_cast<LPARAM>(&found)));
    EXPECT_EQ(found, std::vector<HWND>{dba});

    // A worker thread posts to a window of its own program.
    std::thread worker([&] { EXPECT_TRUE(PostMessage(frame, WM_USER + 5, 0, 0x12345)); });
    worker.join();
    EXPECT_TRUE(pump_until([&] { return from_worker == 0x12345; }));
    SendMessage(dba, WM_CLOSE, 0, 0);
    DestroyWindow(frame);
}

TEST_F(WindowsAcrossProgramsTest, LaterInstanceCreatesWindowsOfTheFirstInstancesClass) {
    ASSERT_GT(WinExec("shared_class_program first", SW_SHOWNORMAL), 32u);
    HWND first = 0, second = 0;
    ASSERT_TRUE(pump_until([&] { return (first = FindWindow("SharedClass", "first")) != 0; }));
    ASSERT_GT(WinExec("shared_class_program second", SW_SHOWNORMAL), 32u);
    ASSERT_TRUE(pump_until([&] { return (second = FindWindow("SharedClass", "second")) != 0; }));
    EXPECT_NE(first, second);
    EXPECT_EQ(SendMessage(first, WM_USER + 9, 0, 0), 98);
    EXPECT_EQ(SendMessage(second, WM_USER + 9, 0, 0), 98)
        << "the same class, procedure and extra bytes";
    SendMessage(first, WM_CLOSE, 0, 0);
    SendMessage(second, WM_CLOSE, 0, 0);
}

// Runs kyrobot with `args` on the suite's desktop; answers its exit status
// and its output.
std::pair<int, std::string> robot(const std::string& args) {
    std::string command = std::string(ROBOT_PATH) + " " + args + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char chunk[256];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        output.append(chunk, n);
    int status = ::pclose(pipe);
    return {WEXITSTATUS(status), output};
}

TEST_F(WindowsAcrossProgramsTest, RobotToolDrivesAProgramFromOutside) {
    HWND frame = make_frame();
    ASSERT_GT(WinExec("dba", SW_SHOWNORMAL), 32u);
    HWND dba = 0;
    ASSERT_TRUE(pump_until([&] { return (dba = FindWindow(DBA_CLASS, DBA_TITLE)) != 0; }));
    EXPECT_EQ(robot(std::string("text @") + DBA_CLASS), std::make_pair(0, std::string("Dba\n")));
    auto [status, state] = robot(std::string("state @") + DBA_CLASS + "/" + DBA_TITLE);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(state.rfind("enabled=1 visible=1", 0), 0u) << state;
    EXPECT_EQ(robot(std::string("idle @") + DBA_CLASS), std::make_pair(0, std::string("idle\n")));
    auto [found, control] = robot(std::string("control @") + DBA_CLASS + " Ready");
    ASSERT_EQ(found, 0) << control;
    EXPECT_EQ(robot("text " + control), std::make_pair(0, std::string("Ready\n")))
        << "a child's text comes from its program";
    EXPECT_EQ(robot(std::string("children @") + DBA_CLASS),
              std::make_pair(0, control.substr(0, control.size() - 1) + std::string(" ") +
                                    DBA_CLASS + " \"Ready\"\n"));
    std::string png = sandbox_->file("dba.png");
    EXPECT_EQ(robot(std::string("screenshot @") + DBA_CLASS + " " + png).first, 0);
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_EQ(robot(std::string("key @") + DBA_CLASS + " NoSuchKey").first, 1);
    // A message sent by the tool, with our frame as a parameter.
    EXPECT_EQ(
        robot(std::string("send @") + DBA_CLASS + " " + DBA_MSG_STATUS + " @Ky/Query\\ Editor 0"),
        std::make_pair(0, std::string("1\n")));
    EXPECT_EQ(robot(std::string("post @") + DBA_CLASS + " WM_CLOSE").first, 0);
    EXPECT_TRUE(pump_until([&] { return !IsWindow(dba); }));

    // Starting a program, waiting for its window and for its end.
    EXPECT_EQ(robot("exec 'dba 9' 7").first, 0);
    auto [came, handle] = robot(std::string("wait ") + DBA_CLASS + " " + DBA_TITLE);
    ASSERT_EQ(came, 0);
    EXPECT_EQ(
        robot("send " + handle.substr(0, handle.size() - 1) + std::string(" ") + DBA_MSG_STATUS),
        std::make_pair(0, std::string("9\n")));
    EXPECT_EQ(robot(std::string("post @") + DBA_CLASS + " WM_CLOSE").first, 0);
    EXPECT_EQ(robot("gone " + handle.substr(0, handle.size() - 1)).first, 0);
    DestroyWindow(frame);
}

}  // namespace
