// KY on a screen scaled by two (KY_SCALE=2): each of its pixels is a square of
// four on the screen, and a click lands on the control drawn under the
// pointer.
#include <string>

#include "ky_on_x.h"

namespace {

class ScaledScreen : public KyOnX {
protected:
    int scale() const override { return 2; }
    std::pair<int, int> screen_size() const override { return {1600, 1200}; }
};

TEST_P(ScaledScreen, ClicksHitTheControlsDrawnUnderThePointer) {
    // The frame's client area is on the screen, twice as large as KY draws it.
    ASSERT_TRUE(wait_shown("@Ky"))
        << "the frame is not shown at twice its size: " << picture("scaled-frame");

    // File, then its second item, Open...
    std::string menu = open_menu_by_mouse("File");
    ASSERT_NE(menu, "") << "clicking File opened no menu: " << picture("scaled-menu-click");
    ASSERT_NE(ask({"state", menu}).find(" New"), std::string::npos) << ask({"state", menu});
    click_menu_item(menu, 1);
    std::vector<std::string> dialogs;
    ASSERT_TRUE(wait_for([&] { return !(dialogs = ky_windows("#32770")).empty(); }))
        << "clicking Open... opened no dialog: " << picture("scaled-open");
    ASSERT_TRUE(wait_shown(dialogs.front()));
    std::string cancel;
    for (const auto& c : children(dialogs.front()))
        if (c.cls == "button" && c.text == "Cancel") cancel = c.handle;
    ASSERT_FALSE(cancel.empty()) << ask({"children", dialogs.front()});
    settle();
    click_in(cancel);
    EXPECT_TRUE(wait_for([&] { return ky_windows("#32770").empty(); }))
        << "clicking Cancel did not close the dialog: " << picture("scaled-cancel");

    // A click into the pad, then typing, reaches the pad.
    std::string edit = edit_of(pads().at(0).handle);
    click_in(edit, 0.3, 0.3);
    EXPECT_TRUE(type_into(edit, "SELECT 2"));
    picture("scaled-screen");
}

KY_ON_X_PASSES(ScaledScreen);

}  // namespace
