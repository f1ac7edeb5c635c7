// With no window manager on the X server the platform keeps the keyboard
// focus itself and draws its own frames: keys reach the pad after AutoStart
// and after menus, dialogs and message boxes close; Alt and a letter pressed
// together open the menu; the frame shows its caption and moves when the
// caption is dragged.
#include <string>

#include "ky_on_x.h"

namespace {

class WithoutWindowManager : public KyOnX {
protected:
    std::string edit;

    void SetUp() override {
        KyOnX::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        edit = edit_of(pads().at(0).handle);
        // The pointer rests on the bare screen: focus must not follow it.
        input->move(x->width() - 8, x->height() - 8);
    }

    // Types `typed` and answers whether the pad's text came to end with it.
    bool reaches_pad(const std::string& typed) {
        input->type(typed);
        return wait_for([&] {
            std::string now = text(edit);
            return now.size() >= typed.size() &&
                   now.compare(now.size() - typed.size(), typed.size(), typed) == 0;
        });
    }

    // Waits for a dialog of KY's to come (answers it) or to go (answers "").
    std::string dialog_comes() {
        std::vector<std::string> dialogs;
        wait_for([&] { return !(dialogs = ky_windows("#32770")).empty(); });
        return dialogs.empty() ? "" : dialogs.front();
    }
    bool dialogs_gone() {
        return wait_for([&] { return ky_windows("#32770").empty(); });
    }
};

TEST_P(WithoutWindowManager, KeysReachThePadAfterAutoStartMenusDialogsAndMessageBoxes) {
    EXPECT_TRUE(reaches_pad("one")) << "keys after AutoStart went elsewhere: \"" << text(edit)
                                    << "\" " << picture("after-autostart");

    ASSERT_NE(open_menu_by_keys("f"), "");
    input->key("Escape");
    input->key("Escape");
    ASSERT_TRUE(wait_for([&] { return ky_windows("MenuPopup").empty(); }));
    EXPECT_TRUE(reaches_pad(" two")) << "keys after a menu went elsewhere";

    ASSERT_NE(open_menu_by_keys("h"), "");
    input->key("a");  // About...
    ASSERT_NE(dialog_comes(), "") << "no About dialog";
    input->key("Return");
    ASSERT_TRUE(dialogs_gone());
    EXPECT_TRUE(reaches_pad(" three")) << "keys after a dialog went elsewhere";

    // Ctrl+F4 on the changed pad asks whether to save; Esc cancels the close.
    input->key("ctrl+F4");
    ASSERT_NE(dialog_comes(), "") << "no message box";
    input->key("Escape");
    ASSERT_TRUE(dialogs_gone());
    EXPECT_TRUE(reaches_pad(" four")) << "keys after a message box went elsewhere";
}

TEST_P(WithoutWindowManager, AltAndALetterTogetherOpenTheMenu) {
    click_in(edit);
    input->key("alt+f");
    std::string menu = open_menu();
    ASSERT_NE(menu, "") << "Alt+F opened no menu";
    EXPECT_NE(ask({"state", menu}).find(" New"), std::string::npos) << ask({"state", menu});
}

TEST_P(WithoutWindowManager, TheFrameShowsItsCaptionAndMovesWhenTheCaptionIsDragged) {
    auto before = placement("@Ky");
    ASSERT_TRUE(before);
    // All of the frame as KY draws it, caption and borders included, is on the screen.
    EXPECT_TRUE(wait_shown("@Ky", true))
        << "the frame is not shown whole: " << picture("own-caption");

    int from_x = before->window.left + 200, from_y = before->window.top + 9;
    input->drag(from_x, from_y, from_x + 60, from_y + 40);
    EXPECT_TRUE(wait_for([&] {
        auto now = placement("@Ky");
        return now && now->window.left == before->window.left + 60 &&
               now->window.top == before->window.top + 40;
    })) << "dragging the caption did not move the frame";
    EXPECT_TRUE(wait_shown("@Ky", true))
        << "the moved frame is not shown: " << picture("moved-frame");
}

INSTANTIATE_TEST_SUITE_P(, WithoutWindowManager, ::testing::Values(WindowManager::Absent),
                         window_manager_name);

}  // namespace
