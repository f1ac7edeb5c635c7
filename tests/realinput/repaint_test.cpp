// What the screen shows after a pad that covered another goes away: closing
// it, minimizing it, or restoring it from maximized with the restore button
// of the menu bar. The uncovered pad shows its own text, and the uncovered
// workspace its plain colour, not the old image of the pad that was there.
#include <string>

#include "ky_on_x.h"

namespace {

class Repaint : public KyOnX {
protected:
    std::string under, under_edit;
    gdi::Surface under_look;  // the lower pad's text area before anything covered it

    void SetUp() override {
        KyOnX::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        under = pads().at(0).handle;
        under_edit = edit_of(under);
        // A normal (not maximized) pad, so that another can cover part of it.
        if (ask({"placement", under}).rfind("maximized", 0) == 0) {
            ASSERT_NE(open_menu_by_keys("w"), "");
            input->key("c");  // Cascade restores it
            ASSERT_TRUE(wait_for([&] {
                return ask({"placement", under}).rfind("normal", 0) == 0;
            }));
        }
        click_in(under_edit);
        ASSERT_TRUE(type_into(under_edit, "SELECT 'under' AS layer"));
        settle();
        ASSERT_TRUE(wait_shown("@Ky"));
        under_look = look_of(under_edit);
    }

    // The window's client area but its lowest 80 pixels (where minimized
    // pads stand).
    gdi::Surface look_of(const std::string& window) {
        auto p = placement(window);
        if (!p) return {};
        ScreenRect area = p->client;
        area.bottom -= 80;
        return grab_screen(x->display(), area);
    }

    // A second pad over the first, full of text; answers it.
    std::string cover() {
        std::size_t before = pads().size();
        std::string menu = open_menu_by_keys("f");
        if (menu.empty()) return "";
        input->key("n");
        std::string over;
        wait_for([&] {
            for (const auto& p : pads())
                if (p.handle != under && pads().size() > before) over = p.handle;
            return !over.empty();
        });
        if (over.empty()) return "";
        std::string edit = edit_of(over);
        for (int i = 0; i < 6; ++i)
            input->type("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\n");
        wait_for([&] { return text(edit).size() > 200; });
        settle();
        return over;
    }

    // The lower pad's text area shows its own text (a caret's worth of difference at most).
    void expect_under_shown(const std::string& after) {
        settle();
        EXPECT_TRUE(wait_for([&] {
            return differing_pixels(look_of(under_edit), under_look) <= 60;
        })) << "after "
            << after << " the lower pad shows " << differing_pixels(look_of(under_edit), under_look)
            << " pixels that are not its own: " << picture("uncovered-" + after);
    }
};

TEST_P(Repaint, ClosingAPadUncoversTheOneBelow) {
    std::string over = cover();
    ASSERT_FALSE(over.empty());
    input->key("ctrl+F4");
    std::vector<std::string> boxes;
    ASSERT_TRUE(wait_for([&] { return !(boxes = ky_windows("#32770")).empty(); }))
        << "no question for the changed pad";
    settle();
    input->key("n");  // close without saving
    ASSERT_TRUE(wait_for([&] { return pads().size() == 1; }));
    expect_under_shown("close");

    // The workspace beyond the lower pad is plain: one colour.
    auto client = placement(mdi_client());
    auto pad = placement(under);
    ASSERT_TRUE(client && pad);
    if (pad->window.bottom + 4 < client->client.bottom) {
        auto below = grab_screen(x->display(), {client->client.left, pad->window.bottom + 2,
                                                client->client.right, client->client.bottom});
        EXPECT_EQ(pixels_other_than(below, below.pixel(0, below.height() - 1)), 0)
            << "the workspace keeps pixels of the closed pad: " << picture("workspace-after-close");
    }
}

TEST_P(Repaint, MinimizingAPadUncoversTheOneBelow) {
    std::string over = cover();
    ASSERT_FALSE(over.empty());
    // The pad's system menu (Alt+minus), Minimize.
    input->key("alt+minus");
    ASSERT_NE(open_menu(), "") << "no system menu";
    input->key("n");
    ASSERT_TRUE(wait_for([&] { return ask({"placement", over}).rfind("minimized", 0) == 0; }));
    expect_under_shown("minimize");
}

TEST_P(Repaint, RestoringAMaximizedPadFromTheMenuBarUncoversTheOneBelow) {
    std::string over = cover();
    ASSERT_FALSE(over.empty());
    input->key("alt+minus");
    ASSERT_NE(open_menu(), "") << "no system menu";
    input->key("x");  // Maximize
    ASSERT_TRUE(wait_for([&] { return ask({"placement", over}).rfind("maximized", 0) == 0; }));
    settle();
    // The restore button stands at the right end of the menu bar.
    auto frame = placement("@Ky");
    ASSERT_TRUE(frame);
    input->click(frame->client.right - 9, frame->client.top - 9);
    ASSERT_TRUE(wait_for([&] {
        return ask({"placement", over}).rfind("normal", 0) == 0;
    })) << "the restore button did not restore the pad: "
        << picture("restore-button");
    // Restored over the lower pad again: only the part it leaves uncovered is compared.
    auto top = placement(over);
    auto low = placement(under_edit);
    ASSERT_TRUE(top && low);
    ASSERT_GT(top->window.left, low->client.left + 4) << "nothing of the lower pad is uncovered";
    ScreenRect strip{low->client.left, low->client.top, top->window.left,
                     low->client.top + under_look.height()};
    const auto& reference = under_look;
    gdi::Surface expected(strip.width(), strip.height());
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            expected.set_pixel(x, y, reference.pixel(x, y));
    settle();
    EXPECT_LE(differing_pixels(grab_screen(x->display(), strip), expected), 60)
        << "the uncovered strip of the lower pad is stale: " << picture("after-restore");
}

KY_ON_X_PASSES(Repaint);

}  // namespace
