// Cancel of a print job on the real screen: Print is chosen from KY's menu
// with the keyboard, and a click on the progress dialog's Cancel while the
// (slow) test printer spools the page stops the job without a message.
#include <fstream>
#include <string>

#include "ky_on_x.h"

namespace {

class PrintCancel : public KyOnX {
protected:
    std::string log_path() const { return session->root() + "/print.log"; }

    // TEST.DRV, beside KY, spools each page for seconds and logs to a file.
    std::vector<std::array<std::string, 3>> settings() const override {
        return {{"windows", "device", "Slow Printer,TEST," + log_path()},
                {"Slow Printer", "SpoolTime", "8000"}};
    }

    std::string log() const {
        std::ifstream in(log_path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // KY's progress dialog ("" when none is shown).
    std::string progress_dialog() {
        for (const auto& d : ky_windows("#32770"))
            if (text(d) == "Print File") return d;
        return "";
    }
};

TEST_P(PrintCancel, TheCancelButtonStopsTheJob) {
    auto all = pads();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_TRUE(type_into(edit_of(all.front().handle), "select 1"));
    ASSERT_FALSE(open_menu_by_keys("f").empty());
    input->key("p");
    std::string dialog;
    ASSERT_TRUE(wait_for([&] { return !(dialog = progress_dialog()).empty(); }))
        << picture("no-progress-dialog");
    const std::string cancel = ask({"control", dialog, "Cancel"});
    ASSERT_EQ(cancel.find("error"), std::string::npos) << cancel;
    ASSERT_TRUE(wait_shown(dialog)) << picture("progress-not-shown");
    EXPECT_EQ(ask({"state", "@Ky"}).rfind("enabled=0", 0), 0u) << "the frame is disabled";

    click_in(cancel);
    ASSERT_TRUE(wait_for([&] { return progress_dialog().empty(); }, std::chrono::seconds(6)))
        << picture("progress-dialog-stayed");
    settle();
    EXPECT_TRUE(ky_windows("#32770").empty()) << "no message after Cancel";
    EXPECT_EQ(ask({"state", "@Ky"}).rfind("enabled=1", 0), 0u) << "the frame is enabled again";
    const std::string printed = log();
    EXPECT_NE(printed.find("endpage 1 stopped\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("abortdoc\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("enddoc"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(, PrintCancel,
                         ::testing::Values(WindowManager::Absent, WindowManager::Openbox),
                         window_manager_name);

}  // namespace
