// "control /default-printer", as scripts/run calls it on a first run: the
// system's default print queue when there is one, else the PDF driver; a
// default already set stays. The Printers dialog lists the queues.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/cups_server.h"
#include "support/desktop_session.h"

namespace {

class FirstPrinter : public ::testing::Test {
protected:
    DesktopSession session{KY_BINARY_DIR};

    void SetUp() override { ASSERT_TRUE(session.ok()) << "no private folders"; }

    // Returns the text after "device=" on the first such line of WIN.INI, dropping a trailing CR:
    // for "device=PDF,PDF,FILE:\r" the last non-CR index is 19, so the length is 19 - 6 = 13,
    // giving "PDF,PDF,FILE:"; with no such line or no file it returns "(none)".
    std::string device() {
        std::ifstream in(session.windir() + "/WIN.INI");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("device=", 0) == 0)
                return line.substr(7, line.find_last_not_of("\r") - 6);
        return "(none)";
    }
};

TEST_F(FirstPrinter, WithoutAPrintQueueThePdfDriverWritesToAFileItAsksFor) {
    // Points the print system at a socket path in the session root that nothing in this test
    // serves, so no queue can be found.
    session.add_environment("CUPS_SERVER=" + session.root() + "/no-cups.sock");
    auto first = session.run("ky/control", {"/default-printer"});
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(device(), "PDF,PDF,FILE:");
    // Chosen once: a later run keeps whatever the user has chosen since.
    std::ofstream(session.windir() + "/WIN.INI") << "[windows]\ndevice=Printer B,TEST,LPT2:\n";
    auto again = session.run("ky/control", {"/default-printer"});
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(device(), "Printer B,TEST,LPT2:");
}

TEST_F(FirstPrinter, TheSystemsDefaultQueueIsTakenAndTheDialogListsTheQueues) {
    test::CupsServer cups;
    if (!cups.available()) GTEST_SKIP() << "cupsd is not installed";
    ASSERT_TRUE(cups.ok()) << cups.why();
    ASSERT_TRUE(cups.add_queue("Office"));
    ASSERT_TRUE(cups.add_queue("Lab"));
    // Lab is made the default though Office was added first, so "Lab" below shows the default was
    // taken rather than the first queue.
    ASSERT_TRUE(cups.set_default("Lab"));
    auto first = session.run("ky/control", {"/default-printer"});
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(device(), "Lab,CUPS,CUPS:");

    DesktopSession::Result ended;
    // Runs on its own thread because the dialog keeps the program running until it is dismissed.
    std::thread program([&] { ended = session.run("ky/control", {"printers"}, "", 30); });
    const bool shown = DesktopSession::wait_until(
        [&] {
            return session.robot({"find", "#32770", "Printers"}).status == 0;
        },
        std::chrono::seconds(8));
    if (shown) {
        std::string list;
        // Keeps the handle of the last listbox child; with none, list stays empty.
        for (const Child& c : parse_children(session.robot({"children", "@#32770/Printers"}).out))
            if (c.cls == "listbox") list = c.handle;
        const std::string items = session.robot({"state", list}).out;
        for (const char* item : {"Office on CUPS:", "Lab on CUPS:", "PDF on FILE:"})
            EXPECT_NE(items.find(item), std::string::npos) << item << " in\n" << items;
        // Escape dismisses the dialog so the program can end and the join below returns.
        session.robot({"key", "@#32770/Printers", "Escape"});
    }
    program.join();
    EXPECT_TRUE(shown) << "the Printers dialog never showed";
    EXPECT_EQ(ended.status, 0);
}

}  // namespace
