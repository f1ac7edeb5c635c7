// The control program's Printers dialog on a private desktop, driven from
// outside with kyrobot: it lists the printers WIN.INI knows and the drivers
// installed beside it, and makes the chosen one the default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/desktop_session.h"

namespace {

class Printers : public ::testing::Test {
protected:
    DesktopSession session{KY_BINARY_DIR};
    std::thread program;
    DesktopSession::Result ended;

    void SetUp() override {
        ASSERT_TRUE(session.ok()) << "no private folders";
        ASSERT_EQ(::access(session.program("ky/control").c_str(), X_OK), 0);
        // No print system of the machine: no queue is listed.
        session.add_environment("CUPS_SERVER=" + session.root() + "/no-cups.sock");
        std::ofstream(session.windir() + "/WIN.INI") << "[windows]\n"
                                                        "device=Printer A,TEST,LPT1:\n"
                                                        "[devices]\n"
                                                        "Printer A=TEST,LPT1:\n"
                                                        "Printer B=TEST,LPT2:\n";
    }

    void TearDown() override {
        if (program.joinable()) {
            session.robot({"key", "@#32770/Printers", "Escape"});
            program.join();
        }
    }

    // Starts "control printers" and waits for its dialog.
    void start() {
        program = std::thread([this] { ended = session.run("ky/control", {"printers"}, "", 30); });
        ASSERT_TRUE(DesktopSession::wait_until(
            [&] {
                return session.robot({"find", "#32770", "Printers"}).status == 0;
            },
            std::chrono::seconds(8)))
            << "the Printers dialog never showed";
        ASSERT_EQ(session.robot({"idle", "@#32770/Printers"}).status, 0);
    }

    std::string control(const std::string& text) {
        auto found = session.robot({"control", "@#32770/Printers", text});
        return found.out.empty() ? "" : found.out.substr(0, found.out.size() - 1);
    }

    std::string text(const std::string& window) {
        auto r = session.robot({"text", window});
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    }

    std::string win_ini() {
        std::ifstream in(session.windir() + "/WIN.INI");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(Printers, ChosenPrinterBecomesTheDefault) {
    start();
    EXPECT_NE(control("Printer A on LPT1:"), "") << "the default, shown above the list";
    std::string list;
    for (const Child& c : parse_children(session.robot({"children", "@#32770/Printers"}).out))
        if (c.cls == "listbox") list = c.handle;
    ASSERT_NE(list, "");
    // The first item, then one down: Printer B.
    ASSERT_EQ(session.robot({"click", list, "8", "4"}).status, 0);
    ASSERT_EQ(session.robot({"key", list, "Down"}).status, 0);
    const std::string button = control("Set As &Default Printer");
    ASSERT_NE(button, "");
    ASSERT_EQ(session.robot({"click", button}).status, 0);
    ASSERT_EQ(session.robot({"idle", "@#32770/Printers"}).status, 0);
    EXPECT_NE(control("Printer B on LPT2:"), "");
    const std::string ini = win_ini();
    EXPECT_NE(ini.find("device=Printer B,TEST,LPT2:"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Printer B=TEST,LPT2:,15,45"), std::string::npos) << ini;
    ASSERT_EQ(session.robot({"click", control("Close")}).status, 0);
    program.join();
    EXPECT_EQ(ended.status, 0);
}

TEST_F(Printers, KyFollowsTheNewDefaultPrinter) {
    // KY starts with a printer whose driver is not installed: no printer.
    std::ofstream(session.windir() + "/WIN.INI") << "[windows]\n"
                                                    "device=Printer A,NOSUCH,LPT1:\n"
                                                    "[devices]\n"
                                                    "Printer A=NOSUCH,LPT1:\n"
                                                    "Printer B=TEST,LPT2:\n";
    ASSERT_TRUE(session.start_ky());
    ASSERT_TRUE(DesktopSession::wait_until(
        [&] {
            return session.robot({"find", "Ky"}).status == 0;
        },
        std::chrono::seconds(8)));
    ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    const auto printer_setup_state = [&] {
        EXPECT_EQ(session.robot({"key", "@Ky", "Alt+F"}).status, 0);
        EXPECT_TRUE(DesktopSession::wait_until([&] {
            return session.robot({"find", "MenuPopup"}).status == 0;
        }));
        const std::string state = session.robot({"state", "@MenuPopup"}).out;
        session.robot({"key", "@Ky", "Esc"});
        session.robot({"key", "@Ky", "Esc"});
        session.robot({"idle", "@Ky"});
        const std::size_t at = state.find("Printer Setup...");
        return at == std::string::npos
                   ? std::string("(no item)")
                   : state.substr(state.rfind("item", at), at - state.rfind("item", at));
    };
    EXPECT_EQ(printer_setup_state(), "item grayed=1 disabled=0 checked=0 ");

    start();
    const std::string button = control("Set As &Default Printer");
    std::string list;
    for (const Child& c : parse_children(session.robot({"children", "@#32770/Printers"}).out))
        if (c.cls == "listbox") list = c.handle;
    ASSERT_NE(list, "");
    ASSERT_EQ(session.robot({"click", list, "8", "4"}).status, 0);
    ASSERT_EQ(session.robot({"key", list, "Down"}).status, 0);
    ASSERT_EQ(session.robot({"click", button}).status, 0);
    ASSERT_EQ(session.robot({"idle", "@#32770/Printers"}).status, 0);
    EXPECT_NE(control("Printer B on LPT2:"), "") << "the new default";
    EXPECT_NE(win_ini().find("device=Printer B,TEST,LPT2:"), std::string::npos) << win_ini();

    // KY was told: its printer (TEST.DRV, installed beside it) has a setup of its own.
    ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    EXPECT_EQ(printer_setup_state(), "item grayed=0 disabled=0 checked=0 ");
}

}  // namespace
