// The test driver's setup dialog, shown by a program on a private desktop
// through EXTDEVICEMODE and worked from outside with the robot: OK with
// DM_UPDATE returns the choice and writes it as the device's defaults, which
// the next dialog starts from; Cancel returns IDCANCEL and writes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/desktop_session.h"

namespace {

const Child* find_child(const std::vector<Child>& children, const std::string& text) {
    for (const auto& c : children) {
        if (c.text == text) return &c;
    }
    return nullptr;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the host, waits for the dialog, clicks the buttons named in `clicks`
// in turn; answers what the host printed.
DesktopSession::Result run_setup(DesktopSession& session, const std::vector<std::string>& clicks,
                                 bool& shown) {
    DesktopSession::Result host;
    std::thread program(
        [&] { host = session.run("tests/gdi/printing/printer_setup_host", {}, "", 20); });
    shown = DesktopSession::wait_until(
        [&] {
            return session.robot({"find", "#32770", "Test Printer Setup"}).status == 0;
        },
        std::chrono::seconds(10));
    if (shown) {
        std::vector<Child> children =
            parse_children(session.robot({"children", "@#32770/Test Printer Setup"}).out);
        for (const std::string& text : clicks) {
            if (const Child* c = find_child(children, text)) session.robot({"click", c->handle});
        }
    }
    program.join();
    return host;
}

TEST(PrinterSetupDialog, OkReturnsTheChoiceAndCancelChangesNothing) {
    DesktopSession session(KY_BINARY_DIR);
    ASSERT_TRUE(session.ok());
    session.add_environment("SETUP_HOST_ARGS=TEST Proof update");
    bool shown = false;
    DesktopSession::Result r = run_setup(session, {"&Landscape", "OK"}, shown);
    ASSERT_TRUE(shown) << r.out;
    EXPECT_EQ(r.out, "result 1 orientation 2\n") << r.status;
    const std::string win_ini = session.windir() + "/WIN.INI";
    EXPECT_NE(read_file(win_ini).find("Orientation=2"), std::string::npos) << read_file(win_ini);

    // Cancel, even with DM_UPDATE: IDCANCEL, no device mode, the defaults as they were.
    r = run_setup(session, {"&Portrait", "Cancel"}, shown);
    ASSERT_TRUE(shown) << r.out;
    EXPECT_EQ(r.out, "result 2 orientation 0\n");
    EXPECT_NE(read_file(win_ini).find("Orientation=2"), std::string::npos) << read_file(win_ini);
}

}  // namespace
