// Closing KY with several changed untitled pads: each question "'UNTITLED'
// has been changed..." comes with its own pad active and in front, so a
// person can tell which one is meant.
#include <algorithm>
#include <set>
#include <string>

#include "ky_on_x.h"

namespace {

class ClosePrompt : public KyOnX {};

TEST_P(ClosePrompt, EachChangedPadComesToTheFrontBeforeItsQuestion) {
    std::string first = pads().at(0).handle;
    click_in(edit_of(first));
    ASSERT_TRUE(type_into(edit_of(first), "SELECT 'first'"));
    ASSERT_NE(open_menu_by_keys("f"), "");
    input->key("n");
    ASSERT_TRUE(wait_for([&] { return pads().size() == 2; }));
    std::string second;
    for (const auto& p : pads())
        if (p.handle != first) second = p.handle;
    ASSERT_TRUE(type_into(edit_of(second), "SELECT 'second'"));
    // Cascaded: the second pad covers most of the first.
    ASSERT_NE(open_menu_by_keys("w"), "");
    input->key("c");
    ASSERT_TRUE(wait_for([&] { return ky_windows("MenuPopup").empty(); }));
    settle();

    ASSERT_NE(open_menu_by_keys("f"), "");
    input->key("x");  // Exit
    std::set<std::string> asked_about;
    for (int question = 0; question < 2; ++question) {
        SCOPED_TRACE("question " + std::to_string(question + 1));
        std::string box;
        ASSERT_TRUE(wait_for([&] {
            for (const auto& d : ky_windows("#32770"))
                for (const auto& c : children(d))
                    if (c.text.find("has been changed") != std::string::npos) box = d;
            return !box.empty();
        })) << "no question";
        settle();
        std::string active = active_pad();
        auto all = pads();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().handle, active) << "the active pad is not in front";
        EXPECT_TRUE(asked_about.insert(active).second)
            << "the same pad was in front for both questions: " << picture("close-prompt");
        input->key("n");  // No: close without saving
        ASSERT_TRUE(wait_for([&] {
            auto open = ky_windows("#32770");
            return std::find(open.begin(), open.end(), box) == open.end();
        })) << "the question stayed";
    }
    EXPECT_TRUE(wait_for([&] { return !session->ky_running(); })) << "KY did not end";
}

KY_ON_X_PASSES(ClosePrompt);

}  // namespace
