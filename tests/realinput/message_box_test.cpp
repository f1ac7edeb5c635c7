// Message boxes on the real screen: one of two lines is as wide as its text
// needs, not a fixed width with the text in its left part; the default
// button's heavy border follows the focus between push buttons.
#include <fstream>
#include <string>

#include "ky_on_x.h"

namespace {

class MessageBoxes : public KyOnX {
protected:
    void prepare_folder(const std::string& folder) override {
        std::ofstream(folder + "/EXISTS.SQL") << "SELECT 1\r\n";
    }

    // The message box of KY whose text holds `words`, waiting for it ("" when none came).
    std::string box_saying(const std::string& words) {
        std::string found;
        wait_for([&] {
            for (const auto& d : ky_windows("#32770"))
                for (const auto& c : children(d))
                    if (c.text.find(words) != std::string::npos) found = d;
            return !found.empty();
        });
        return found;
    }

    // Pixels near black in the outer two-pixel ring of a window: the border
    // of a push button, one pixel for a plain one, more for the default one.
    long border_weight(const std::string& button) {
        auto p = placement(button);
        if (!p) return -1;
        auto s = grab_screen(x->display(), p->window);
        long dark = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                bool ring = x < 2 || y < 2 || x >= s.width() - 2 || y >= s.height() - 2;
                std::uint32_t px = s.pixel(x, y);
                bool black =
                    ((px >> 16) & 0xFF) < 0x40 && ((px >> 8) & 0xFF) < 0x40 && (px & 0xFF) < 0x40;
                dark += ring && black;
            }
        return dark;
    }
};

TEST_P(MessageBoxes, ATwoLineMessageIsAsWideAsItsText) {
    ASSERT_NE(open_menu_by_keys("f"), "");
    input->key("o");
    std::vector<std::string> dialogs;
    ASSERT_TRUE(wait_for([&] { return !(dialogs = ky_windows("#32770")).empty(); }))
        << "no Open dialog";
    settle();
    input->type("nothere.sql\n");
    std::string box = box_saying("not found");
    ASSERT_NE(box, "") << "no message box: " << picture("not-found");
    ASSERT_TRUE(wait_shown(box));
    auto p = placement(box);
    ASSERT_TRUE(p);
    std::string where = picture("two-line-message");

    // Right of the text, above the buttons, only a margin is left.
    int buttons_top = p->client.bottom;
    for (const auto& c : children(box))
        if (c.cls == "button")
            if (auto b = placement(c.handle)) buttons_top = std::min(buttons_top, b->window.top);
    auto s =
        grab_screen(x->display(), {p->client.left, p->client.top, p->client.right, buttons_top});
    std::uint32_t ground = s.pixel(s.width() - 2, 2);
    int text_right = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != ground) text_right = std::max(text_right, x);
    EXPECT_LE(s.width() - text_right, 60)
        << "the box is " << p->window.width() << " pixels wide, its text ends at " << text_right
        << ": " << where;
    input->key("Escape");
}

TEST_P(MessageBoxes, TheDefaultButtonsBorderFollowsTheFocus) {
    ASSERT_NE(open_menu_by_keys("f"), "");
    input->key("a");  // Save As...
    std::vector<std::string> dialogs;
    ASSERT_TRUE(wait_for([&] { return !(dialogs = ky_windows("#32770")).empty(); }))
        << "no Save As dialog";
    settle();
    input->type("exists.sql\n");
    std::string box = box_saying("Replace existing");
    ASSERT_NE(box, "") << "no question: " << picture("replace");
    ASSERT_TRUE(wait_shown(box));
    std::vector<std::string> buttons;
    for (const auto& c : children(box))
        if (c.cls == "button") buttons.push_back(c.handle);
    ASSERT_GE(buttons.size(), 2u) << ask({"children", box});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as the box opens" : "after Tab");
        settle();
        ASSERT_TRUE(wait_shown(box));
        std::string focused;
        for (const auto& b : buttons)
            if (ask({"state", b}).find("focused=1") != std::string::npos) focused = b;
        ASSERT_FALSE(focused.empty()) << "no button has the focus";
        long heavy = border_weight(focused);
        for (const auto& b : buttons) {
            if (b == focused) continue;
            long light = border_weight(b);
            EXPECT_GT(heavy, light + light / 2)
                << "the default border is not on the focused button \"" << text(focused) << "\" ("
                << heavy << " dark border pixels) but on \"" << text(b) << "\" (" << light
                << "): " << picture("default-button-" + std::to_string(round));
        }
        input->key("Tab");
    }
    input->key("Escape");
}

KY_ON_X_PASSES(MessageBoxes);

}  // namespace
