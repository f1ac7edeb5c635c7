// Print Topic of the help viewer on the real screen: chosen from the
// viewer's File menu with the keyboard, and a click on the Printing box's
// Cancel while the (slow) test printer spools the page stops the job without
// a message, leaving the viewer enabled.
#include <fstream>
#include <sstream>
#include <string>

#include "ky_on_x.h"
#include "kyx/help_engine.h"

namespace {

class HelpPrint : public KyOnX {
protected:
    const std::string viewer = std::string("@") + HELP_VIEWER_CLASS;

    std::string log_path() const { return session->root() + "/print.log"; }

    // TEST.DRV, beside the viewer, spools each page for seconds and logs to a file.
    std::vector<std::array<std::string, 3>> settings() const override {
        return {{"windows", "device", "Slow Printer,TEST," + log_path()},
                {"Slow Printer", "SpoolTime", "8000"}};
    }

    std::string log() const {
        std::ifstream in(log_path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The windows of a class, of any program.
    std::vector<std::string> windows_of(const std::string& cls) {
        std::vector<std::string> out;
        std::istringstream lines(ask({"list"}));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string handle, c;
            long pid = 0;
            if (fields >> handle >> pid >> c && c == cls) out.push_back(handle);
        }
        return out;
    }

    // The viewer's Printing box ("" when none is shown).
    std::string printing_box() {
        for (const auto& d : windows_of("#32770"))
            for (const auto& c : children(d))
                if (c.text == "Printing") return d;
        return "";
    }
};

TEST_P(HelpPrint, PrintTopicFromTheMenuAndCancel) {
    click_in("@Ky", 0.5, 0.5);
    settle();
    input->key("F1");
    ASSERT_TRUE(wait_for(
        [&] {
            return ask({"find", HELP_VIEWER_CLASS}) != "";
        },
        std::chrono::seconds(10)))
        << "F1 brought no viewer: " << picture("help-print-f1");
    ASSERT_TRUE(wait_shown(viewer));
    ask({"idle", viewer});

    input->key("Alt_L");
    ask({"idle", viewer});
    input->key("f");
    ASSERT_TRUE(wait_for([&] { return !windows_of("MenuPopup").empty(); }))
        << picture("help-print-no-menu");
    input->key("p");
    std::string box;
    ASSERT_TRUE(wait_for([&] { return !(box = printing_box()).empty(); }))
        << picture("help-print-no-box");
    const std::string cancel = ask({"control", box, "Cancel"});
    ASSERT_EQ(cancel.find("error"), std::string::npos) << cancel;
    ASSERT_TRUE(wait_shown(box, true)) << picture("help-print-box-not-shown");
    EXPECT_EQ(ask({"state", viewer}).rfind("enabled=0", 0), 0u) << "the frame is disabled";

    click_in(cancel);
    ASSERT_TRUE(wait_for([&] { return printing_box().empty(); }, std::chrono::seconds(6)))
        << picture("help-print-box-stayed");
    ask({"idle", viewer});
    EXPECT_TRUE(windows_of("#32770").empty()) << "no message after Cancel";
    EXPECT_EQ(ask({"state", viewer}).rfind("enabled=1", 0), 0u) << "the frame is enabled again";
    const std::string printed = log();
    EXPECT_NE(printed.find("startdoc \""), std::string::npos) << printed;
    EXPECT_NE(printed.find("endpage 1 stopped\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("abortdoc\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("enddoc"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(, HelpPrint, ::testing::Values(WindowManager::Absent),
                         window_manager_name);

}  // namespace
