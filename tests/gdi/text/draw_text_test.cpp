// DrawText: line breaking, alignment, prefixes and DT_CALCRECT, checked on
// the pixels drawn and on the rectangles measured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/device.h"
#include "platform/gdi/text_layout.h"
#include "win/gdi.h"

namespace {

// Background of the surface; ink() counts any other pixel as drawn.
constexpr std::uint32_t kWhite = 0xFFFFFF;

class DrawTextTest : public ::testing::Test {
protected:
    // Each test starts with a fresh 200 by 120 white surface and a DC clipped to all of it.
    void SetUp() override {
        surface_ = gdi::Surface(200, 120, kWhite);
        hdc_ = gdi::create_dc(&surface_, {0, 0}, gdi::Region(surface_.bounds()));
        ASSERT_NE(hdc_, 0);
        // Fixed pitch, 8 x 16: every position below is a multiple of 8.
        SelectObject(hdc_, GetStockObject(SYSTEM_FIXED_FONT));
    }
    // Deletes the DC made in SetUp; the surface is a member and goes with the fixture.
    void TearDown() override { gdi::delete_dc(hdc_); }

    // Answers the smallest rectangle holding every non-white pixel of `area`.
    gdi::Rect ink(gdi::Rect area = {0, 0, 200, 120}) const {
        // Starts inverted (left at area.right, right at area.left) so the first inked pixel sets
        // all four sides; with no ink the box stays empty and gdi::Rect{} is returned.
        gdi::Rect box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (surface_.pixel(x, y) == kWhite) continue;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
        return box.empty() ? gdi::Rect{} : box;
    }

    // Answers the texts of the lines DT_WORDBREAK makes of `text` in `width` pixels.
    std::vector<std::string> lines(const std::string& text, int width) {
        // Calls the line breaker with the DC's selected font, without drawing; each TextLine is a
        // start and length into text, so spaces and line ends at breaks are left out.
        gdi::FontInstance& font = gdi::selected_font(*gdi::find_dc(hdc_)).instance();
        std::vector<std::string> out;
        for (const gdi::TextLine& l : gdi::break_lines(font, text, width, true, false, nullptr)) {
            out.push_back(text.substr(l.start, l.length));
        }
        return out;
    }

    gdi::Surface surface_;
    HDC hdc_ = 0;
};

TEST_F(DrawTextTest, WordBreakLineStarts) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // At 8 pixels a character, width 80 holds 10: "the quick" (9) fits and "the quick brown" (15)
    // does not; a word wider than the width gets a line of its own, spaces at a break are dropped,
    // and CRLF and LF both end a line.
    const std::vector<Case> cases = {
        {"the quick brown fox jumps", 80, {"the quick", "brown fox", "jumps"}},
        {"the quick brown fox jumps", 200, {"the quick brown fox jumps"}},
        {"a verylongwordhere b", 40, {"a", "verylongwordhere", "b"}},
        {"one   two", 32, {"one", "two"}},
        {"line one\r\nline two\nthree", 200, {"line one", "line two", "three"}},
        {"first\r\nwrapped words here", 64, {"first", "wrapped", "words", "here"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(c.text, c.width), c.lines) << c.text;
}

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
    struct Case {
        const char* text;
        UINT format;
        RECT in;
        RECT out;
        int height;
    };
    // "Hello" is 5 × 8 = 40 wide, so right = 10 + 40 = 50 and bottom = 5 + 16 = 21; the & prefix
    // is hidden (32) unless DT_NOPREFIX (40); "a&&b" shows as "a&b", 24; the tab moves 'b' to 64,
    // so right is 72.
    const std::vector<Case> cases = {
        {"the quick brown fox jumps", DT_WORDBREAK, {0, 0, 80, 0}, {0, 0, 80, 48}, 48},
        {"Hello", DT_SINGLELINE, {10, 5, 200, 5}, {10, 5, 50, 21}, 16},
        {"&Open", DT_SINGLELINE, {0, 0, 100, 0}, {0, 0, 32, 16}, 16},
        {"&Open", DT_SINGLELINE | DT_NOPREFIX, {0, 0, 100, 0}, {0, 0, 40, 16}, 16},
        {"a&&b", DT_SINGLELINE, {0, 0, 100, 0}, {0, 0, 24, 16}, 16},
        {"a\tb", DT_SINGLELINE | DT_EXPANDTABS, {0, 0, 200, 0}, {0, 0, 72, 16}, 16},
    };
    for (const Case& c : cases) {
        RECT r = c.in;
        // With DT_CALCRECT the return is the measured height and r becomes the measured box.
        EXPECT_EQ(DrawText(hdc_, c.text, -1, &r, c.format | DT_CALCRECT), c.height) << c.text;
        EXPECT_EQ(r.left, c.out.left) << c.text;
        EXPECT_EQ(r.top, c.out.top) << c.text;
        EXPECT_EQ(r.right, c.out.right) << c.text;
        EXPECT_EQ(r.bottom, c.out.bottom) << c.text;
    }
    // None of the measuring calls drew anything.
    EXPECT_EQ(ink(), gdi::Rect{});
}

TEST_F(DrawTextTest, AlignmentPlacesTheText) {
    // "Hi" is 16 pixels wide; its ink lies within its character cells.
    struct Case {
        UINT format;
        int cell_left;
        int cell_top;
    };
    const RECT box{20, 10, 180, 110};
    // Centre: 20 + (160 - 16) / 2 = 92; right: 180 - 16 = 164; vertical centre: 10 + (100 - 16) /
    // 2 = 52; bottom: 110 - 16 = 94.
    const std::vector<Case> cases = {
        {DT_LEFT | DT_SINGLELINE, 20, 10},
        {DT_CENTER | DT_SINGLELINE, 92, 10},
        {DT_RIGHT | DT_SINGLELINE, 164, 10},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 92, 52},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 164, 94},
    };
    for (const Case& c : cases) {
        surface_.fill(surface_.bounds(), kWhite);
        RECT r = box;
        // Transparent mode keeps the cell background off the surface, so ink() sees only the
        // glyphs.
        SetBkMode(hdc_, TRANSPARENT);
        EXPECT_EQ(DrawText(hdc_, "Hi", 2, &r, c.format), 16);
        gdi::Rect got = ink();
        EXPECT_GE(got.left, c.cell_left) << c.format;
        EXPECT_LE(got.right, c.cell_left + 16) << c.format;
        EXPECT_GE(got.top, c.cell_top) << c.format;
        EXPECT_LE(got.bottom, c.cell_top + 16) << c.format;
        // The bounds alone would pass text shifted right inside its cell; this requires ink within
        // 4 pixels of the cell's start.
        EXPECT_LT(got.left, c.cell_left + 4) << c.format;  // and not far off
    }
}

TEST_F(DrawTextTest, WrappedLinesAreDrawnAndClipped) {
    RECT r{0, 0, 80, 40};  // room for two and a half lines
    SetBkMode(hdc_, TRANSPARENT);
    // The return is 48, the height of all three lines, although the box is only 40 high.
    EXPECT_EQ(DrawText(hdc_, "the quick brown fox jumps", -1, &r, DT_WORDBREAK), 48);
    EXPECT_FALSE(ink({0, 0, 200, 16}).empty());
    EXPECT_FALSE(ink({0, 16, 200, 32}).empty());
    EXPECT_EQ(ink({0, 40, 200, 120}), gdi::Rect{});  // clipped at the bottom
    EXPECT_EQ(ink({80, 0, 200, 120}), gdi::Rect{});

    // DT_TABSTOP puts the tab size, in characters, in the high byte.
    surface_.fill(surface_.bounds(), kWhite);
    r = {0, 0, 200, 16};
    // A tab size of 2 characters is 16 pixels: 'a' at 0..8, 'b' at 16..24, nothing between.
    DrawText(hdc_, "a\tb", 3, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (2 << 8));
    EXPECT_LE(ink().right, 24);
    EXPECT_GE(ink({8, 0, 200, 16}).left, 16);

    // With DT_NOCLIP the third line shows.
    surface_.fill(surface_.bounds(), kWhite);
    r = {0, 0, 80, 40};
    DrawText(hdc_, "the quick brown fox jumps", -1, &r, DT_WORDBREAK | DT_NOCLIP);
    // Unclipped, the third line spans rows 32..48, so rows 40..48 now hold ink.
    EXPECT_FALSE(ink({0, 40, 200, 48}).empty());
}

TEST_F(DrawTextTest, MnemonicIsUnderlined) {
    RECT r{0, 0, 100, 16};
    SetBkMode(hdc_, TRANSPARENT);
    DrawText(hdc_, "&File", -1, &r, DT_SINGLELINE);
    // The underline is a full row under the 'F' cell only.
    TEXTMETRIC tm{};
    GetTextMetrics(hdc_, &tm);
    // The underline row is one below the ascent; the first 8 columns are the 'F' cell.
    int row = tm.tmAscent + 1;
    for (int x = 0; x < 8; ++x)
        EXPECT_NE(surface_.pixel(x, row), kWhite) << x;
    bool under_rest = false;
    for (int x = 8; x < 32; ++x) {
        // A pixel inked on this row with white above and below would be an underline stroke; none
        // may appear under "ile".
        under_rest = under_rest ||
                     (surface_.pixel(x, row) != kWhite && surface_.pixel(x, row - 1) == kWhite &&
                      surface_.pixel(x, row + 1) == kWhite);
    }
    EXPECT_FALSE(under_rest);
}

TEST_F(DrawTextTest, OpaqueTextFillsItsCells) {
    SetBkColor(hdc_, RGB(0, 0, 255));
    SetTextColor(hdc_, RGB(255, 255, 0));
    // The default background mode is opaque, so the blue cells fill 8..24 each way; pixel (8,8)
    // reads 0x0000FF, the surface holding blue in its low byte.
    TextOut(hdc_, 8, 8, "ab", 2);
    EXPECT_EQ(ink(), (gdi::Rect{8, 8, 24, 24}));
    EXPECT_EQ(surface_.pixel(8, 8), 0x0000FFu);

    // ETO_OPAQUE fills the whole rectangle; ETO_CLIPPED keeps text inside it.
    surface_.fill(surface_.bounds(), kWhite);
    RECT r{40, 40, 60, 60};
    SetBkMode(hdc_, TRANSPARENT);
    // The text starts at 30 and "WWWWW" runs to 70, yet ETO_CLIPPED keeps it inside r, and
    // ETO_OPAQUE paints all of r blue although the mode is transparent.
    ExtTextOut(hdc_, 30, 40, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWW", 5, nullptr);
    EXPECT_EQ(ink(), (gdi::Rect{40, 40, 60, 60}));
}

TEST_F(DrawTextTest, TextAlignAndCurrentPosition) {
    SetBkMode(hdc_, TRANSPARENT);
    SetTextAlign(hdc_, TA_UPDATECP);
    MoveTo(hdc_, 10, 20);
    // With TA_UPDATECP the 0,0 arguments are ignored: the text starts at the current position 10
    // and moves it by 2 × 8 to 26.
    TextOut(hdc_, 0, 0, "ab", 2);
    EXPECT_EQ(LOWORD(GetCurrentPosition(hdc_)), 26);
    // Replacing the flags drops TA_UPDATECP, so the next TextOut uses its own point: the ink ends
    // left of and above (100, 100), within the 16-pixel width.
    SetTextAlign(hdc_, TA_RIGHT | TA_BOTTOM);
    surface_.fill(surface_.bounds(), kWhite);
    TextOut(hdc_, 100, 100, "ab", 2);
    gdi::Rect got = ink();
    EXPECT_LE(got.right, 100);
    EXPECT_GE(got.left, 84);
    EXPECT_LE(got.bottom, 100);
}

TEST_F(DrawTextTest, MissingFontDrawsNothing) {
    // The bad font directory is set only while CreateFont runs; the test then expects TextOut to
    // succeed with no ink and the metrics to stay positive.
    setenv("KY_FONT_DIR", "/nonexistent-fonts", 1);
    HFONT f = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tms Rmn");
    unsetenv("KY_FONT_DIR");
    HGDIOBJ old = SelectObject(hdc_, f);
    SetBkMode(hdc_, TRANSPARENT);
    EXPECT_TRUE(TextOut(hdc_, 0, 0, "nothing", 7));
    EXPECT_EQ(ink(), gdi::Rect{});
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(hdc_, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    SelectObject(hdc_, old);
    DeleteObject(f);
}

}  // namespace
