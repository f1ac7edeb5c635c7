// A program on a private desktop loads SAMPLE.DLL, shows the module's dialog
// and frees the module; the robot reads the dialog from outside and closes it
// as a person would.
#include <gtest/gtest.h>

#include <thread>

#include "support/desktop_session.h"

namespace {

TEST(ModuleDialog, ProgramShowsTheModulesDialogThroughItsInstanceAndUnloadsIt) {
    DesktopSession session(KY_BINARY_DIR);
    ASSERT_TRUE(session.ok());
    DesktopSession::Result host;
    std::thread program([&] { host = session.run("tests/modules/module_host", {}, "", 20); });

    const bool shown = DesktopSession::wait_until(
        [&] {
            return session.robot({"find", "#32770", "Sample"}).status == 0;
        },
        std::chrono::seconds(10));
    std::vector<Child> children;
    if (shown) children = parse_children(session.robot({"children", "@#32770/Sample"}).out);
    const Child* ok = nullptr;
    bool greeting = false, sum = false;
    for (const auto& c : children) {
        greeting = greeting || c.text == "Hello from SAMPLE";
        sum = sum || c.text == "Sum: 42";
        if (c.text == "OK") ok = &c;
    }
    if (ok) session.robot({"click", ok->handle});
    program.join();

    ASSERT_TRUE(shown) << host.out;
    EXPECT_TRUE(greeting) << "the module's own string, loaded through the dialog's instance";
    EXPECT_TRUE(sum);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(host.status, 0) << host.out;
    EXPECT_NE(host.out.find("sum 42\n"), std::string::npos) << host.out;
    EXPECT_NE(host.out.find("\\SAMPLE.DLL\n"), std::string::npos) << host.out;
    EXPECT_NE(host.out.find("dialog 7\n"), std::string::npos) << host.out;
    EXPECT_NE(host.out.find("mapped 0\n"), std::string::npos) << host.out;
}

}  // namespace
