// Pads under the real mouse: a click anywhere in an inactive pad (its text or
// its caption) makes it the active pad, so Execute runs its query; and a whole
// session by mouse and keyboard: two pads edited, each run, each result from
// its own query.
#include <sstream>
#include <string>
#include <tuple>

#include "ky_on_x.h"

namespace {

class PadActivation : public KyOnX {
protected:
    std::string first, second;  // the pads
    std::string first_edit, second_edit;

    // Types a query into the first pad, makes a second pad with File New
    // (menus by the keyboard) and types another into it.
    void two_pads(const std::string& first_query, const std::string& second_query) {
        first = pads().at(0).handle;
        first_edit = edit_of(first);
        click_in(first_edit);
        ASSERT_TRUE(type_into(first_edit, first_query));
        ASSERT_NE(open_menu_by_keys("f"), "") << "no File menu";
        input->key("n");
        ASSERT_TRUE(wait_for([&] { return pads().size() == 2; })) << "File New made no pad";
        for (const auto& p : pads())
            if (p.handle != first) second = p.handle;
        second_edit = edit_of(second);
        ASSERT_TRUE(wait_for([&] { return active_pad() == second; }));
        ASSERT_TRUE(type_into(second_edit, second_query));
        ASSERT_EQ(text(first_edit), first_query);
        ASSERT_EQ(text(second_edit), second_query);
    }

    // Window Tile, chosen by its mnemonic; waits until no pad covers another.
    void tile() {
        ASSERT_NE(open_menu_by_keys("w"), "") << "no Window menu";
        input->key("t");
        ASSERT_TRUE(wait_for([&] { return ky_windows("MenuPopup").empty() && tiled(); }))
            << "the pads were not tiled: " << picture("not-tiled");
        settle();
    }

    bool tiled() {
        std::vector<ScreenRect> rects;
        for (const auto& p : pads())
            if (auto r = placement(p.handle)) rects.push_back(r->window);
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const auto& a = rects[i];
                const auto& b = rects[j];
                bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                             b.bottom <= a.top;
                if (!apart) return false;
            }
        return true;
    }

    // The Window menu's line for the nth pad (1-based) as kyrobot reads it
    // while the menu is open; closes the menu again.
    std::string window_menu_line(int n) {
        std::string menu = open_menu_by_keys("w");
        if (menu.empty()) return "the Window menu did not open";
        std::string lines = ask({"state", menu});
        input->key("Escape");
        input->key("Escape");
        wait_for([&] { return ky_windows("MenuPopup").empty(); });
        settle();
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line))
            if (line.find(" " + std::to_string(n) + " UNTITLED") != std::string::npos) return line;
        return "no line for pad " + std::to_string(n) + " in:\n" + lines;
    }
};

// Where the click into the inactive pad lands.
enum class Spot { Text, Caption };

TEST_P(PadActivation, ClickingTheTextOrTheCaptionOfTheFirstPadActivatesItForExecute) {
    ASSERT_NO_FATAL_FAILURE(
        two_pads("SELECT 'first pad' AS which", "SELECT 'second pad' AS which"));
    ASSERT_NO_FATAL_FAILURE(tile());
    for (Spot spot : {Spot::Caption, Spot::Text}) {
        SCOPED_TRACE(spot == Spot::Text ? "click into the text" : "click on the caption");
        // The second pad is active again first.
        click_in(second_edit);
        ASSERT_TRUE(wait_for([&] { return active_pad() == second; }))
            << "the second pad did not become active";
        auto p = placement(first);
        ASSERT_TRUE(p);
        if (spot == Spot::Text) {
            click_in(first_edit, 0.6, 0.6);
        } else {
            input->click((p->window.left + p->window.right) / 2,
                         (p->window.top + p->client.top) / 2);
        }
        EXPECT_TRUE(wait_for([&] { return active_pad() == first; }))
            << "the clicked pad is not active: " << picture("click-activates");
        std::string line = window_menu_line(1);
        EXPECT_NE(line.find("checked=1"), std::string::npos)
            << "the Window menu does not check the first pad: " << line;
    }
    std::string result = execute_and_wait_for_result();
    ASSERT_FALSE(result.empty()) << "no result";
    std::string table = text(edit_of(result));
    EXPECT_NE(table.find("first pad"), std::string::npos) << table;
    EXPECT_EQ(table.find("second pad"), std::string::npos) << "the other pad's query ran";
}

TEST_P(PadActivation, ClickAndTypeSessionRunsEachPadsOwnQuery) {
    std::string one = pads().at(0).handle;
    std::string one_edit = edit_of(one);
    click_in(one_edit);
    ASSERT_TRUE(type_into(one_edit, "SELECT 'left' AS side"));

    // File New by the mouse: the title, then the first item.
    std::string menu = open_menu_by_mouse("File");
    ASSERT_NE(menu, "") << "clicking File opened no menu: " << picture("file-click");
    click_menu_item(menu, 0);
    ASSERT_TRUE(wait_for([&] { return pads().size() == 2; })) << "File New made no pad";
    std::string two;
    for (const auto& p : pads())
        if (p.handle != one) two = p.handle;
    std::string two_edit = edit_of(two);
    click_in(two_edit, 0.5, 0.3);
    ASSERT_TRUE(type_into(two_edit, "SELECT 'right' AS side"));

    // Run the first pad, then the second, each after a click into it.
    for (const auto& run :
         {std::tuple{one, one_edit, "left", "right"}, std::tuple{two, two_edit, "right", "left"}}) {
        const auto& [pad, edit, mine, other] = run;
        const std::string wanted = pad;
        SCOPED_TRACE(mine);
        ASSERT_NO_FATAL_FAILURE(tile());
        click_in(edit, 0.7, 0.5);
        ASSERT_TRUE(wait_for([&] { return active_pad() == wanted; }))
            << "the clicked pad is not active";
        std::string result = execute_and_wait_for_result();
        ASSERT_FALSE(result.empty()) << "no result";
        std::string table = text(edit_of(result));
        EXPECT_NE(table.find(mine), std::string::npos) << table;
        EXPECT_EQ(table.find(other), std::string::npos) << table;
    }
    EXPECT_EQ(text(one_edit), "SELECT 'left' AS side");
    EXPECT_EQ(text(two_edit), "SELECT 'right' AS side");
    picture("click-and-type-session");
}

KY_ON_X_PASSES(PadActivation);

}  // namespace
