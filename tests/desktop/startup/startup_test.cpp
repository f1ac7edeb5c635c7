// Programs started through the platform's start-up: instances of one module
// on a private desktop, and the start-up's reading of its launch parameters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "dba_exchange.h"
#include "platform/desktop/client.h"
#include "platform/desktop/launch_parameters.h"
#include "support/desktop_sandbox.h"
#include "win/tasks.h"

namespace {

class StartupTest : public ::testing::Test {
protected:
    // Each test builds its own sandbox in SetUp and drops it in TearDown.
    void SetUp() override { sandbox_ = std::make_unique<test::DesktopSandbox>("s"); }
    void TearDown() override { sandbox_.reset(); }
    // The title of the window of class "InstanceProgram" whose instance is
    // `instance`, waiting for the program to show it.
    static std::string title_of(std::uint16_t instance) {
        auto& desk = desktop::Client::get();
        std::string prefix = "inst=" + std::to_string(instance) + " ";
        // Polls the window list up to 3000 times, 10 ms apart (about 30 seconds), then gives up
        // with "<no window>". The prefix keeps its trailing space, so instance 7 cannot match a
        // title that starts "inst=70".
        for (int i = 0; i < 3000; ++i) {
            for (const auto& w : desk.list_windows()) {
                if (w.class_name == "InstanceProgram" && w.title.starts_with(prefix)) {
                    return w.title;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "<no window>";
    }
    // Posts 0x12 to every listed window; the instance programs leave their loops on that message.
    static void quit_all() {
        auto& desk = desktop::Client::get();
        for (const auto& w : desk.list_windows())
            desk.post(w.hwnd, 0x12, 0, 0);
    }
    std::unique_ptr<test::DesktopSandbox> sandbox_;
};

TEST_F(StartupTest, LaterInstanceCopiesTheMessageNumbersOfTheFirst) {
    // The first instance registers the message numbers itself and keeps 77 from its command line
    // as the cookie; show is 1.
    UINT first = WinExec("instance_program 77", 1);
    ASSERT_GT(first, 32u);
    std::string first_title = title_of(static_cast<std::uint16_t>(first));
    // Started with no argument and show 7 while the first is still running. It is expected to name
    // the first as its previous instance and to copy the numbers and the cookie from it.
    UINT second = WinExec("instance_program", 7);
    ASSERT_GT(second, 32u);
    std::string second_title = title_of(static_cast<std::uint16_t>(second));
    quit_all();

    auto& desk = desktop::Client::get();
    // Registering the same names again here must give the numbers both programs show. A comma
    // follows every name but DBA_MSG_STATUS, which the test counts on being the last name.
    std::string msgs = "msgs=";
    for (const char* name : DBA_MESSAGE_NAMES)
        msgs += std::to_string(desk.register_message(name)) + (name != DBA_MSG_STATUS ? "," : "");
    EXPECT_EQ(first_title,
              "inst=" + std::to_string(first) + " prev=0 " + msgs + " cookie=77 show=1 cmd=77");
    // The second command line is empty, so the title ends in "cmd=" while the cookie still reads
    // 77.
    EXPECT_EQ(second_title, "inst=" + std::to_string(second) + " prev=" + std::to_string(first) +
                                " " + msgs + " cookie=77 show=7 cmd=");
}

TEST_F(StartupTest, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProgram) {
    // With "xfsz" the program writes under a zero file-size limit. The program must survive to
    // publish its title, and that title must report a failed write and close along with errno 27.
    const UINT started = WinExec("instance_program xfsz", 1);
    ASSERT_GT(started, 32u);
    const std::string title = title_of(static_cast<std::uint16_t>(started));
    quit_all();
    EXPECT_EQ(title, "inst=" + std::to_string(started) + " xfsz wrote=-1 errno=27 close=-1");
    // The failed write must leave no file behind in the sandbox.
    EXPECT_FALSE(std::filesystem::exists(sandbox_->file("past-the-limit")));
}

// With no KY_ variables set, the command line is argv after the program name joined by spaces,
// show is 1 and no instance is reserved.
TEST(LaunchParameters, ComeFromTheStarterOrFromTheArguments) {
    char program[] = "ky", first[] = "/s+", second[] = "x.sql";
    char* argv[] = {program, first, second, nullptr};
    ::unsetenv("KY_CMDLINE");
    ::unsetenv("KY_SHOW");
    ::unsetenv("KY_INSTANCE");
    auto shell = desktop::LaunchParameters::take(3, argv);
    EXPECT_FALSE(shell.from_starter);
    EXPECT_EQ(shell.command_line, "/s+ x.sql");
    EXPECT_EQ(shell.show, 1);
    EXPECT_EQ(shell.reserved_instance, 0);

    ::setenv("KY_CMDLINE", "  C:\\A.SQL", 1);
    ::setenv("KY_SHOW", "7", 1);
    ::setenv("KY_INSTANCE", "300", 1);
    auto started = desktop::LaunchParameters::take(3, argv);
    EXPECT_TRUE(started.from_starter);
    EXPECT_EQ(started.command_line, "  C:\\A.SQL");
    EXPECT_EQ(started.show, 7);
    EXPECT_EQ(started.reserved_instance, 300);
    EXPECT_EQ(std::getenv("KY_SHOW"), nullptr) << "the program's own children do not see them";
}

}  // namespace
