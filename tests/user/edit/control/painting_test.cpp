// What the control shows: its text in its font, tabs at the usual stops, the
// selection inverted, password characters.
#include "edit_fixture.h"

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
    EXPECT_EQ(pixels(hidden), pixels(kept));
}

}  // namespace
