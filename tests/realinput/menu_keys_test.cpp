// Menus under the real keyboard and mouse: the key that ends a menu stays in
// the menu; another title clicked while a menu is open opens its menu; a click
// outside the program closes the menu.
#include <string>

#include "ky_on_x.h"

namespace {

class Menus : public KyOnX {};

TEST_P(Menus, EnterChoosingAWindowCommandTypesNothingIntoThePad) {
    std::string edit = edit_of(pads().at(0).handle);
    click_in(edit);
    settle();
    ASSERT_EQ(text(edit), "");
    ASSERT_FALSE(modified(edit));
    // Alt alone selects the bar, W opens Window, Down moves to Cascade, Enter chooses it.
    input->key("Alt_L");
    settle();
    input->key("w");
    std::string menu = open_menu();
    ASSERT_FALSE(menu.empty()) << "Alt, W opened no menu: " << picture("alt-w");
    input->key("Down");
    settle();
    input->key("Return");
    ASSERT_TRUE(wait_for([&] { return ky_windows("MenuPopup").empty(); }))
        << "Enter left the menu open";
    settle();
    EXPECT_EQ(text(edit), "") << "the menu's Enter reached the pad";
    EXPECT_FALSE(modified(edit)) << "the pad is marked changed";

    // Typing afterwards reaches the pad.
    input->type("select");
    EXPECT_TRUE(wait_for([&] { return text(edit).find("select") != std::string::npos; }))
        << text(edit);
}

TEST_P(Menus, ClickingAnotherTitleSwitchesMenusAndAClickOutsideClosesThem) {
    std::string file = open_menu_by_mouse("File");
    ASSERT_NE(file, "") << "clicking File opened no menu";
    ASSERT_NE(ask({"state", file}).find(" New"), std::string::npos) << ask({"state", file});

    auto [edit_x, edit_y] = menu_title_point("Edit");
    input->click(edit_x, edit_y);
    std::string lines;
    EXPECT_TRUE(wait_for([&] {
        auto menus = ky_windows("MenuPopup");
        lines = menus.size() == 1 ? ask({"state", menus.front()}) : "";
        return lines.find("Undo") != std::string::npos;
    })) << "clicking Edit while File was open did not open Edit: "
        << lines << " " << picture("switch-menu");

    // A click on the bare screen, outside every window of the program.
    auto frame = placement("@Ky");
    ASSERT_TRUE(frame);
    ASSERT_LT(frame->window.right, x->width() - 20);
    input->click(x->width() - 10, x->height() - 10);
    EXPECT_TRUE(wait_for([&] { return ky_windows("MenuPopup").empty(); }))
        << "the menu stayed open after a click outside: " << picture("click-outside");
}

KY_ON_X_PASSES(Menus);

}  // namespace
