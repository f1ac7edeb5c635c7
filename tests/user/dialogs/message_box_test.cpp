// MessageBox: its buttons and answers by key, its size and place, and a
// reviewed picture of one box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialog_harness.h"
#include "support/reviewed_picture.h"

namespace {

using test::DialogHarness;

// Checks MessageBox by queuing steps on robot_ with then before each call, because MessageBox runs
// its own modal loop and returns only once a step presses a key that ends it. box takes the active
// window to be the open box, so it is only meaningful inside those steps. button_texts gathers the
// box's button captions with the & mnemonic markers removed, so they can be compared with the
// words a person reads.
class MessageBoxTest : public DialogHarness {
protected:
    // The message box now open (the active window).
    HWND box() const { return GetActiveWindow(); }
    std::vector<std::string> button_texts() const {
        std::vector<std::string> out;
        for (HWND h : robot_->find_all({"button", "", box()})) {
            std::string t = robot_->text(h);
            std::erase(t, '&');
            out.push_back(t);
        }
        return out;
    }
};

TEST_F(MessageBoxTest, ButtonsAndAnswersByKey) {
    struct Case {
        const char* name;
        UINT type;
        const char* key;
        int answer;
        std::vector<std::string> buttons;  // as a person reads them, in any order
    } const cases[] = {
        {"OK by Enter", MB_OK, "Enter", IDOK, {"OK"}},
        {"OK by Escape", MB_OK | MB_ICONINFORMATION, "Esc", IDOK, {"OK"}},
        {"OK/Cancel by Escape", MB_OKCANCEL, "Esc", IDCANCEL, {"OK", "Cancel"}},
        {"Yes/No by Enter", MB_YESNO | MB_ICONQUESTION, "Enter", IDYES, {"Yes", "No"}},
        {"Yes/No second default", MB_YESNO | MB_DEFBUTTON2, "Enter", IDNO, {"Yes", "No"}},
        {"Yes/No by mnemonic", MB_YESNO, "N", IDNO, {"Yes", "No"}},
        {"Yes/No/Cancel third",
         MB_YESNOCANCEL | MB_DEFBUTTON3,
         "Enter",
         IDCANCEL,
         {"Yes", "No", "Cancel"}},
        {"Retry/Cancel",
         MB_RETRYCANCEL | MB_ICONEXCLAMATION,
         "Alt+R",
         IDRETRY,
         {"Retry", "Cancel"}},
        {"Abort/Retry/Ignore",
         MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_SYSTEMMODAL,
         "I",
         IDIGNORE,
         {"Abort", "Retry", "Ignore"}},
    };
    // Each case queues two steps, one reading the buttons and the owner's state and one pressing
    // the key; script_done confirms both ran before the next case queues more.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> seen;
        bool owner_enabled = true;
        robot_->then([&] {
            seen = button_texts();
            owner_enabled = IsWindowEnabled(owner_);
        });
        robot_->then([&] { robot_->press(c.key); });
        EXPECT_EQ(MessageBox(owner_, "Text", "Caption", c.type), c.answer);
        // Both lists are sorted because the order in which the buttons are found is not what is
        // checked.
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> want = c.buttons;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(seen, want);
        EXPECT_FALSE(owner_enabled);
        EXPECT_TRUE(IsWindowEnabled(owner_));
        ASSERT_TRUE(robot_->script_done());
    }
}

TEST_F(MessageBoxTest, EscapeWithoutCancelDoesNothing) {
    bool open_after_escape = false;
    // Escape in a box with no Cancel button neither closes it nor answers, so the box is still
    // visible in the second step, and Enter then gives the default Yes.
    robot_->then([&] { robot_->press("Esc"); });
    robot_->then([&] { open_after_escape = IsWindowVisible(box()) != 0; });
    robot_->then([&] { robot_->press("Enter"); });
    EXPECT_EQ(MessageBox(owner_, "Replace it?", "Caption", MB_YESNO), IDYES);
    EXPECT_TRUE(open_after_escape);
}

TEST_F(MessageBoxTest, SizedToItsLinesAndCentredOnTheScreen) {
    RECT one{}, three{}, wide{};
    std::string caption;
    // measure returns a step that records the box's screen rectangle and caption and closes it
    // with Enter; caption is overwritten each time, so only the last box, given no caption, is
    // checked.
    auto measure = [&](RECT* into) {
        return [this, into, &caption] {
            GetWindowRect(box(), into);
            caption = robot_->text(box());
            robot_->press("Enter");
        };
    };
    robot_->then(measure(&one));
    MessageBox(owner_, "Short", "Query Editor", MB_OK);
    robot_->then(measure(&three));
    MessageBox(owner_, "Short\nSecond line\nThird", "Query Editor", MB_OK);
    robot_->then(measure(&wide));
    MessageBox(owner_, "A rather longer line of text than the others", nullptr, MB_OK);
    EXPECT_EQ(caption, "Error");  // no caption given
    EXPECT_GT(three.bottom - three.top, one.bottom - one.top);
    EXPECT_GT(wide.right - wide.left, one.right - one.left);
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int sh = GetSystemMetrics(SM_CYSCREEN);
    // Centred means left plus right equals the screen width, and top plus bottom the screen
    // height, within one pixel for odd sizes.
    for (const RECT& r : {one, three, wide}) {
        EXPECT_LE(std::abs((r.left + r.right) - sw), 1);
        EXPECT_LE(std::abs((r.top + r.bottom) - sh), 1);
    }
}

TEST_F(MessageBoxTest, WideAsItsLongestLineAndWrappedAtFiveEighthsOfTheScreen) {
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    // DT_CALCRECT only computes the rectangle of the single line in the system font and draws
    // nothing.
    auto width_of = [hdc](const char* line) {
        RECT r{0, 0, 0, 0};
        DrawText(hdc, line, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return static_cast<int>(r.right);
    };
    const char* longest = "'C:\\QUERIES\\NEW.SQL' not found;";
    const int text_w = width_of(longest);
    const int line_h = HIWORD(GetDialogBaseUnits());
    std::string words;
    // The filler text grows until it is at least twice the screen width, so it cannot fit on one
    // line.
    while (width_of(words.c_str()) < screen * 2)
        words += "a rather long line of words ";
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);

    RECT two{}, wrapped{};
    RECT text_two{}, text_wrapped{};
    auto measure = [this](RECT* box_rect, RECT* text_rect) {
        return [this, box_rect, text_rect] {
            GetWindowRect(box(), box_rect);
            GetWindowRect(GetDlgItem(box(), 0xFFFE), text_rect);
            robot_->press("Enter");
        };
    };
    robot_->then(measure(&two, &text_two));
    MessageBox(owner_, "'C:\\QUERIES\\NEW.SQL' not found;\ncreate a new file?", "Query Editor",
               MB_YESNO | MB_ICONEXCLAMATION);
    robot_->then(measure(&wrapped, &text_wrapped));
    MessageBox(owner_, words.c_str(), "Query Editor", MB_OK);

    // Two lines: the text as wide as the longer one, the box not much wider.
    EXPECT_EQ(text_two.right - text_two.left, text_w);
    EXPECT_EQ(text_two.bottom - text_two.top, 2 * line_h);
    // The width that is not text belongs to the icon and margins: more than an icon, but less than
    // an icon plus eight average character widths.
    const int icon_and_margins = (two.right - two.left) - text_w;
    EXPECT_GT(icon_and_margins, GetSystemMetrics(SM_CXICON));
    EXPECT_LT(icon_and_margins, GetSystemMetrics(SM_CXICON) + 8 * LOWORD(GetDialogBaseUnits()));
    // A line longer than the screen: wrapped at five eighths of it.
    EXPECT_LE(text_wrapped.right - text_wrapped.left, screen * 5 / 8);
    // The wrapped text must come within twenty character widths of the limit, so wrapping much
    // narrower than five eighths fails.
    EXPECT_GT(text_wrapped.right - text_wrapped.left,
              screen * 5 / 8 - 20 * LOWORD(GetDialogBaseUnits()));
    // Text at least twice the screen wide, wrapped at five eighths of it, needs more than 3.2
    // lines, so at least four.
    EXPECT_GE(text_wrapped.bottom - text_wrapped.top, 4 * line_h);
}

TEST_F(MessageBoxTest, TheDefaultLookFollowsTheFocusedButton) {
    // Which button looks like the default one (BS_DEFPUSHBUTTON), and which
    // has the focus, as the focus moves.
    struct Look {
        int drawn;
        int focused;
    };
    // drawn is the id of the button with the default style, 0 if none has it, or -1 if more than
    // one does.
    auto look = [this] {
        Look l{0, GetDlgCtrlID(GetFocus())};
        for (int id : {IDYES, IDNO, IDCANCEL})
            if ((GetWindowLong(GetDlgItem(box(), id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
                l.drawn = l.drawn ? -1 : id;
        return l;
    };
    std::vector<Look> seen;
    // MB_DEFBUTTON2 puts the focus on No first; Tab moves to Cancel, two Shift+Tabs go back to
    // Yes, and a last Tab returns to No before Enter answers IDNO.
    robot_->then([&] { seen.push_back(look()); });
    robot_->then([&] { robot_->press("Tab"); });
    robot_->then([&] { seen.push_back(look()); });
    robot_->then([&] { robot_->press("Shift+Tab"); });
    robot_->then([&] { robot_->press("Shift+Tab"); });
    robot_->then([&] { seen.push_back(look()); });
    robot_->then([&] { robot_->press("Tab"); });
    robot_->then([&] { robot_->press("Enter"); });
    EXPECT_EQ(MessageBox(owner_, "Replace existing 'C:\\A.SQL'?", "Query Editor",
                         MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2),
              IDNO);
    ASSERT_EQ(seen.size(), 3u);
    const int want[3] = {IDNO, IDCANCEL, IDYES};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].focused, want[i]);
        EXPECT_EQ(seen[i].drawn, want[i]);
    }
}

TEST_F(MessageBoxTest, CannotBeShownForAWindowThatIsGone) {
    EXPECT_EQ(MessageBox(0x7FF0, "Text", "Caption", MB_OK), 0);
}

TEST_F(MessageBoxTest, QuestionBoxLooksAsReviewed) {
    namespace fs = std::filesystem;
    // The one-pixel surface is replaced by the screenshot taken while the box is up.
    gdi::Surface shot(1, 1);
    robot_->then([&] { shot = robot_->screenshot(box()); });
    robot_->then([&] { robot_->press("Enter"); });
    MessageBox(owner_, "'C:\\QUERIES\\NEW.SQL' not found;\ncreate a new file?", "Query Editor",
               MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    std::string problem =
        test::compare_with_reviewed(shot, "tests/user/dialogs/golden/question_box");
    EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace
