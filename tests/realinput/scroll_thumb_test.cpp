// Scroll bars under the real mouse: dragging a thumb (a pad's bar after a long
// result, the Open dialog's directory list) leaves the program answering
// clicks and keys; the bar shows where the text is after Ctrl+End; the wheel
// scrolls the window under the pointer by three lines a notch.
#include <sys/stat.h>

#include <string>

#include "ky_on_x.h"

namespace {

// Points of a window's vertical bar: its middle column, a point on the thumb
// while the thumb is at the top, and a point half way down the bar.
struct VerticalBar {
    int x, thumb_y, middle_y;
};

VerticalBar vertical_bar(const Placement& p) {
    int width = p.window.right - p.client.right;  // the bar (and the border, if any)
    return {p.client.right + width / 2, p.client.top + width + width / 2,
            p.client.top + p.client.height() / 2};
}

class ScrollBars : public KyOnX {
protected:
    // Enough folders that the Open dialog's directory list needs its bar.
    void prepare_folder(const std::string& folder) override {
        for (int i = 1; i <= 40; ++i)
            ::mkdir((folder + "/dir" + std::to_string(100 + i)).c_str(), 0700);
    }

    // Runs a query giving several hundred lines; `edit` is the edit control
    // of the pad the result arrived in.
    void long_result(std::string& edit) {
        std::string first = edit_of(pads().at(0).handle);
        click_in(first);
        ASSERT_TRUE(type_into(first, "SELECT * FROM order_lines"));
        std::string result = execute_and_wait_for_result();
        ASSERT_FALSE(result.empty()) << "no result pad";
        edit = edit_of(result);
        ASSERT_TRUE(wait_for([&] { return text(edit).size() > 5000; })) << text(edit).size();
        settle();
    }
};

TEST_P(ScrollBars, DraggingAPadThumbLeavesClicksAndKeysWorking) {
    std::string edit;
    ASSERT_NO_FATAL_FAILURE(long_result(edit));
    auto p = placement(edit);
    ASSERT_TRUE(p);
    auto bar = vertical_bar(*p);
    input->drag(bar.x, bar.thumb_y, bar.x, bar.middle_y);
    EXPECT_TRUE(wait_for([&] {
        return ask({"idle", "@Ky"}) == "idle";
    })) << "KY does not answer after the thumb drag";
    EXPECT_GT(top_line(edit), 20) << "the drag did not scroll the pad";

    // A click places the caret and typed text arrives there.
    std::size_t before = text(edit).size();
    click_in(edit, 0.3, 0.5);
    input->type("@@@");
    EXPECT_TRUE(wait_for([&] {
        std::string now = text(edit);
        return now.size() == before + 3 && now.find("@@@") != std::string::npos;
    })) << "typing after the drag did not reach the pad";
}

TEST_P(ScrollBars, DraggingTheOpenDialogsDirectoryThumbLeavesTheDialogWorking) {
    ASSERT_NE(open_menu_by_keys("f"), "") << "no File menu";
    input->key("o");
    std::vector<std::string> dialogs;
    ASSERT_TRUE(wait_for([&] { return !(dialogs = ky_windows("#32770")).empty(); }))
        << "no Open dialog";
    settle();
    // The directory list is the list box holding the folders.
    std::string list;
    for (const auto& c : children(dialogs.front()))
        if (c.cls == "listbox" && ask({"state", c.handle}).find("dir140") != std::string::npos)
            list = c.handle;
    ASSERT_FALSE(list.empty()) << ask({"children", dialogs.front()});
    auto p = placement(list);
    ASSERT_TRUE(p);
    auto bar = vertical_bar(*p);
    input->drag(bar.x, bar.thumb_y, bar.x, bar.middle_y);
    EXPECT_TRUE(wait_for([&] {
        return ask({"idle", "@Ky"}) == "idle";
    })) << "KY does not answer after the thumb drag";
    auto scroll = vertical_scroll(list);
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->at(0), scroll->at(1)) << "the drag did not move the list";

    // Esc still cancels the dialog.
    input->key("Escape");
    EXPECT_TRUE(wait_for([&] { return ky_windows("#32770").empty(); }))
        << "the dialog did not close after the drag";
}

TEST_P(ScrollBars, CtrlEndMovesTheThumbAndTheWheelScrollsThreeLinesANotch) {
    std::string edit;
    ASSERT_NO_FATAL_FAILURE(long_result(edit));
    auto p = placement(edit);
    ASSERT_TRUE(p);
    // A strip of the bar's middle column just below the top arrow, and one
    // half way down: with the thumb at the top they differ (its edges), with
    // the thumb elsewhere both are the bar's plain ground.
    int width = p->window.right - p->client.right;
    auto strip = [&](int top) {
        int x0 = p->client.right + width / 2 - 2;
        return grab_screen(x->display(), {x0, top, x0 + 5, top + width + width / 2});
    };
    int below_arrow = p->client.top + width + 1;
    int half_way = p->client.top + p->client.height() / 2 - width;
    click_in(edit, 0.5, 0.5);
    input->key("ctrl+Home");
    ASSERT_TRUE(wait_for([&] { return top_line(edit) == 0; }));
    settle();
    EXPECT_GT(differing_pixels(strip(below_arrow), strip(half_way)), 0)
        << "no thumb at the top of the bar: " << picture("thumb-at-top");

    input->key("ctrl+End");
    ASSERT_TRUE(wait_for([&] { return top_line(edit) > 100; })) << "Ctrl+End did not scroll";
    auto scroll = vertical_scroll(edit);
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->at(2), scroll->at(1)) << "the pad's bar has no range";
    // The thumb stands for the first line shown: the last page's, far down the range.
    EXPECT_EQ(scroll->at(0), top_line(edit)) << "the bar does not follow the view";
    EXPECT_GT(scroll->at(0), (scroll->at(1) + scroll->at(2)) / 2) << "the thumb is not far down";
    EXPECT_TRUE(wait_for([&] {
        return differing_pixels(strip(below_arrow), strip(half_way)) == 0;
    })) << "the thumb is still drawn at the top: "
        << picture("thumb-after-ctrl-end");

    // Wheel up two notches over the pad: six lines back.
    long bottom_line = top_line(edit);
    input->wheel((p->client.left + p->client.right) / 2, (p->client.top + p->client.bottom) / 2, 2);
    EXPECT_TRUE(wait_for([&] { return top_line(edit) == bottom_line - 6; }))
        << "two notches up moved from line " << bottom_line << " to " << top_line(edit);
    input->wheel((p->client.left + p->client.right) / 2, (p->client.top + p->client.bottom) / 2,
                 -1);
    EXPECT_TRUE(wait_for([&] { return top_line(edit) == bottom_line - 3; }))
        << "one notch down moved to " << top_line(edit);
}

KY_ON_X_PASSES(ScrollBars);

}  // namespace
