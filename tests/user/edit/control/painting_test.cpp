// What the control shows: its text in its font, tabs at the usual stops, the
// selection inverted, password characters.
#include "edit_fixture.h"
#include "platform/user/caret.h"
#include "platform/user/clock.h"
#include "support/reviewed_picture.h"

namespace {

using test::EditFixture;

class EditPainting : public EditFixture {
protected:
    static constexpr DWORD kField = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;

    // A control of `style` with `text`, in the fixed font, at row `row` of the parent.
    HWND field(DWORD style, const char* text, int row) {
        HWND e = make_edit(style, text, 160, 24, static_cast<WORD>(600 + row));
        MoveWindow(e, 10, 10 + row * 30, 160, 24, TRUE);
        SendMessage(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), TRUE);
        return e;
    }
    std::vector<std::uint32_t> pixels(HWND e) {
        robot.wait_idle();
        gdi::Surface s = robot.screenshot(e);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                out.push_back(s.pixels()[y * s.stride() + x] & 0xFFFFFF);
        return out;
    }
    std::uint32_t pixel(HWND e, int x, int y) {
        robot.wait_idle();
        gdi::Surface s = robot.screenshot(e);
        return s.pixels()[y * s.stride() + x] & 0xFFFFFF;
    }
};

TEST_F(EditPainting, TabsGoToEightCharacterStops) {
    HWND tabbed = field(kField | ES_MULTILINE, "ab\tc\t\td", 0);
    HWND spaced = field(kField | ES_MULTILINE, "ab      c               d", 1);
    EXPECT_EQ(pixels(tabbed), pixels(spaced));
    HWND plain = field(kField | ES_MULTILINE, "ab c d", 2);
    EXPECT_NE(pixels(tabbed), pixels(plain));
}

TEST_F(EditPainting, PasswordFieldShowsItsCharacter) {
    HWND secret = field(kField | ES_PASSWORD, "abc", 0);
    HWND stars = field(kField, "***", 1);
    EXPECT_EQ(pixels(secret), pixels(stars));
    SendMessage(secret, EM_SETPASSWORDCHAR, '#', 0);
    HWND hashes = field(kField, "###", 2);
    EXPECT_EQ(pixels(secret), pixels(hashes));
}

TEST_F(EditPainting, SelectionIsInvertedAndNoHideSelKeepsItUnfocused) {
    HWND kept = field(kField | ES_NOHIDESEL, "abc", 0);
    HWND hidden = field(kField, "abc", 1);
    HWND reference = field(kField, "abc", 2);
    const auto plain = pixels(reference);
    const std::uint32_t background = pixel(reference, 2, 0);
    for (HWND e : {kept, hidden})
        SendMessage(e, EM_SETSEL, 1, MAKELPARAM(0, 3));
    SetFocus(reference);
    // Unfocused: only ES_NOHIDESEL shows the selection.
    EXPECT_EQ(pixels(hidden), plain);
    EXPECT_NE(pixels(kept), plain);
    EXPECT_EQ(pixel(kept, 2, 0), background ^ 0xFFFFFF);
    // Focused, every control shows it.
    SetFocus(hidden);
    EXPECT_EQ(pixel(hidden, 2, 0), background ^ 0xFFFFFF);
    HideCaret(hidden);  // the focused control's caret aside, both look alike
    EXPECT_EQ(pixels(hidden), pixels(kept));
}

TEST_F(EditPainting, CaretIsAnInvertedBarThatLeavesNoTrace) {
    HWND e = field(kField, "abc", 0);
    HWND other = field(kField, "xyz", 1);
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 1));
    HideCaret(e);
    const auto plain = pixels(e);
    const int width = 160;  // the control's window, as `pixels` reads it
    // Where the caret's client rectangle lies among the window's pixels.
    POINT origin{0, 0};
    ClientToScreen(e, &origin);
    RECT window;
    GetWindowRect(e, &window);
    auto inverted_at = [&](const std::vector<std::uint32_t>& now) {
        std::vector<POINT> changed;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == plain[i]) continue;
            EXPECT_EQ(now[i], plain[i] ^ 0xFFFFFF) << "changed pixels are inverted";
            changed.push_back(POINT{static_cast<int>(i % width) - (origin.x - window.left),
                                    static_cast<int>(i / width) - (origin.y - window.top)});
        }
        return changed;
    };

    ShowCaret(e);
    POINT at;
    GetCaretPos(&at);
    auto bar = inverted_at(pixels(e));
    ASSERT_FALSE(bar.empty()) << "a shown caret is seen";
    for (POINT p : bar) {
        EXPECT_GE(p.x, at.x);
        EXPECT_LT(p.x, at.x + 1);  // the edit control's caret is one pixel wide
        EXPECT_GE(p.y, at.y);
    }
    EXPECT_GE(bar.back().y - bar.front().y, 8) << "a bar as tall as a line";

    // Moved: the old place is restored, the bar stands at the new one.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(3, 3));
    POINT moved;
    GetCaretPos(&moved);
    ASSERT_GT(moved.x, at.x);
    HideCaret(e);
    const auto plain_after_move = pixels(e);
    EXPECT_EQ(plain_after_move, plain) << "hidden, the caret leaves nothing behind";
    ShowCaret(e);
    for (POINT p : inverted_at(pixels(e)))
        EXPECT_EQ(p.x, moved.x);

    // Headless, nobody watches: the caret stands still whatever the time.
    const auto steady = pixels(e);
    EXPECT_EQ(user::blink_caret(user::now_ms() + 10 * GetCaretBlinkTime()), -1);
    EXPECT_EQ(pixels(e), steady);

    // Losing the focus destroys the caret and restores the pixels.
    SetFocus(other);
    EXPECT_EQ(pixels(e), plain);
}

TEST_F(EditPainting, PadLooksRight) {
    // A pad's control: fixed font, a tab, a selection over a line end, the
    // caret's line scrolled into view, scroll bar areas.
    HWND e =
        make_edit(kPadStyle, "select name,\taddress\r\nfrom customers\r\nwhere id = 1;", 260, 90);
    MoveWindow(e, 10, 10, 260, 90, TRUE);
    SendMessage(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), TRUE);
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(7, 24));
    robot.wait_idle();
    const std::string failure =
        test::compare_with_reviewed(robot.screenshot(e), "tests/user/edit/control/golden/pad");
    EXPECT_EQ(failure, "");
}

// Typing repaints only what changed; what is then on the screen must be what
// painting the whole control shows: keys that change one line, that move
// words between wrapped lines, and that add or take away lines.
TEST_F(EditPainting, TypingLeavesWhatAWholeRepaintShows) {
    struct Case {
        DWORD style;
        const char* text;
        int caret;
        const char* keys;  // typed, or a key's name after '@'
    } const cases[] = {
        {kPadStyle, "one\r\ntwo\r\nthree", 5, "xyz"},
        {kPadStyle, "one\r\ntwo\r\nthree", 5, "@Enter"},
        {kPadStyle, "one\r\ntwo\r\nthree", 5, "@Backspace"},
        {kWrapStyle, "aaaa bbbb cccc dddd eeee ffff gggg\r\nnext", 0, "@Delete"},
        {kWrapStyle, "aaaa bbbb cccc dddd eeee ffff gggg\r\nnext", 6, "bbbbbbbbbbbb"},
        {kWrapStyle, "aaaa bbbb cccc dddd eeee ffff gggg\r\nnext", 10, "@Backspace"},
    };
    for (const Case& c : cases) {
        HWND e = make_edit(c.style, c.text, 100, 120, 700);
        SendMessage(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), TRUE);
        SetFocus(e);
        set_selection(e, c.caret, c.caret);
        robot.wait_idle();
        if (c.keys[0] == '@')
            ASSERT_TRUE(robot.press(c.keys + 1));
        else
            robot.type(c.keys);
        HideCaret(e);
        const auto typed = pixels(e);
        InvalidateRect(e, nullptr, TRUE);
        EXPECT_EQ(typed, pixels(e)) << c.text << " + " << c.keys;
        DestroyWindow(e);
    }
}

}  // namespace
