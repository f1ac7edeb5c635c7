// The DBA's Cancel button on the real screen: a query that would run for
// ever is started from KY, the DBA's icon is opened with a double click, and
// a click on Cancel stops the query; KY shows the DBA's answer.
#include <string>

#include "ky_on_x.h"

namespace {

class DbaCancel : public KyOnX {
protected:
    std::vector<std::array<std::string, 3>> settings() const override {
        return {{"TamorDba", "QueryTimeout", "0"}};
    }
};

TEST_P(DbaCancel, TheCancelButtonStopsTheRunningQuery) {
    auto all = pads();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_TRUE(type_into(edit_of(all.front().handle),
                          "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                          "SELECT count(*) FROM c"));
    input->key("ctrl+x");
    ASSERT_TRUE(wait_for([&] {
        return ask({"send", "@TamorDba", "TamorStatus", "@Ky"}) == "0";
    })) << "the query never started";

    // The DBA serves as an icon: a double click opens its window.
    ASSERT_EQ(ask({"placement", "@TamorDba"}).rfind("minimized", 0), 0u);
    auto icon = placement("@TamorDba");
    ASSERT_TRUE(icon);
    input->double_click(icon->window.left + icon->window.width() / 2,
                        icon->window.top + icon->window.height() / 2);
    ASSERT_TRUE(wait_for([&] {
        return ask({"placement", "@TamorDba"}).rfind("normal", 0) == 0;
    })) << picture("dba-icon-not-opened");
    const std::string button = ask({"control", "@TamorDba", "Cancel"});
    ASSERT_EQ(button.find("error"), std::string::npos) << button;
    ASSERT_TRUE(wait_for([&] {
        return ask({"state", button}).find("visible=1") != std::string::npos;
    }));
    ASSERT_TRUE(wait_shown(button, true)) << picture("cancel-not-shown");
    ask({"idle", "@TamorDba"});  // the opened window has placed and drawn its button

    click_in(button);
    std::string box;
    ASSERT_TRUE(wait_for(
        [&] {
            for (const auto& d : ky_windows("#32770"))
                for (const auto& c : children(d))
                    if (c.text.find("The query was cancelled") != std::string::npos) box = d;
            return !box.empty();
        },
        std::chrono::seconds(10)))
        << picture("no-cancel-answer");
    EXPECT_EQ(ask({"send", "@TamorDba", "TamorStatus", "@Ky"}), "1") << "ready again";
}

// Without a window manager the DBA's icon is on the desktop to be opened;
// under one, an iconic window is the window manager's to show.
INSTANTIATE_TEST_SUITE_P(, DbaCancel, ::testing::Values(WindowManager::Absent),
                         window_manager_name);

}  // namespace
