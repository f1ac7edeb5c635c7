// Font metrics the rest of the system depends on: dialog base units, word
// wrap and print layout are all computed from these figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/device.h"
#include "win/gdi.h"

namespace {

class TextMetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(gdi::check_fonts(), "");
        hdc_ = CreateCompatibleDC(0);
        ASSERT_NE(hdc_, 0);
    }
    void TearDown() override { DeleteDC(hdc_); }

    // Selects a font made with `height` and face `face`, answering it.
    HFONT make_font(int height, const char* face, int weight = FW_NORMAL, int width = 0) {
        HFONT f = CreateFont(height, width, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        fonts_.push_back(f);
        return f;
    }

    HDC hdc_ = 0;
    std::vector<HFONT> fonts_;
};

// 8 points at 96 dots per inch, as dialog templates ask for their font.
constexpr int kEightPoints = -(8 * 96 + 36) / 72;

TEST_F(TextMetricsTest, PeriodFiguresAtTheirUsualSizes) {
    struct Case {
        const char* name;
        HGDIOBJ font;
        int height, average, ascent;
        const char* face;
        bool fixed;
    };
    const std::vector<Case> cases = {
        {"Helv 8", make_font(kEightPoints, "Helv"), 13, 6, 10, "Helv", false},
        {"MS Sans Serif 8", make_font(kEightPoints, "MS Sans Serif"), 13, 6, 10, "Helv", false},
        {"Helv 8 bold", make_font(kEightPoints, "Helv", FW_BOLD), 13, 6, 10, "Helv", false},
        {"system font", GetStockObject(SYSTEM_FONT), 16, 8, 13, "System", false},
        {"system fixed font", GetStockObject(SYSTEM_FIXED_FONT), 16, 8, 13, "Fixedsys", true},
        {"ANSI variable font", GetStockObject(ANSI_VAR_FONT), 13, 6, 10, "Helv", false},
        {"Courier 8 wide", make_font(13, "Courier", FW_NORMAL, 8), 13, 8, 10, "Courier", true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(SelectObject(hdc_, c.font), 0) << c.name;
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(hdc_, &tm)) << c.name;
        EXPECT_EQ(tm.tmHeight, c.height) << c.name;
        EXPECT_EQ(tm.tmAveCharWidth, c.average) << c.name;
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.name;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << c.name;
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed) << c.name;
        if (c.fixed) {
            EXPECT_EQ(tm.tmMaxCharWidth, tm.tmAveCharWidth) << c.name;
        }
        char face[LF_FACESIZE] = {};
        EXPECT_EQ(GetTextFace(hdc_, sizeof face, face), static_cast<int>(std::strlen(c.face)));
        EXPECT_STREQ(face, c.face) << c.name;
    }
    // With "Helv" 8 a dialog 200 units wide is 300 pixels wide.
    SelectObject(hdc_, make_font(kEightPoints, "Helv"));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc_, &tm);
    EXPECT_EQ(200 * tm.tmAveCharWidth / 4, 300);
}

TEST_F(TextMetricsTest, ExtentsOfKnownStrings) {
    SelectObject(hdc_, GetStockObject(SYSTEM_FIXED_FONT));
    EXPECT_EQ(GetTextExtent(hdc_, "SELECT * FROM t", 15), static_cast<DWORD>(MAKELONG(120, 16)));
    EXPECT_EQ(GetTextExtent(hdc_, "", 0), static_cast<DWORD>(MAKELONG(0, 16)));
    // Tabs every 8 characters by default; one stop means "every so many pixels".
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(hdc_, "ab\tc", 4, 0, nullptr)), 72);
    int every_20 = 20;
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(hdc_, "ab\tc", 4, 1, &every_20)), 28);
    int stops[] = {30, 100};
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(hdc_, "a\tb\tc", 5, 2, stops)), 108);

    SelectObject(hdc_, make_font(kEightPoints, "Helv"));
    DWORD ii = GetTextExtent(hdc_, "iiii", 4);
    DWORD ww = GetTextExtent(hdc_, "WWWW", 4);
    EXPECT_LT(LOWORD(ii), LOWORD(ww));  // proportional
    EXPECT_EQ(HIWORD(ii), 13);
    // No kerning: the extent of a string is the sum of its parts'.
    EXPECT_EQ(LOWORD(GetTextExtent(hdc_, "Query Editor", 12)),
              LOWORD(GetTextExtent(hdc_, "Query ", 6)) + LOWORD(GetTextExtent(hdc_, "Editor", 6)));
    // Bytes of the ANSI set above 0x7F are real characters with a width.
    EXPECT_GT(LOWORD(GetTextExtent(hdc_, "\xE9\x80", 2)), 0);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint(hdc_, "Query", 5, &size));
    EXPECT_EQ(size.cx, LOWORD(GetTextExtent(hdc_, "Query", 5)));
}

TEST_F(TextMetricsTest, BadHandlesAreAnswered) {
    TEXTMETRIC tm{};
    EXPECT_FALSE(GetTextMetrics(0, &tm));
    EXPECT_EQ(GetTextExtent(0, "x", 1), 0u);
    EXPECT_EQ(SelectObject(hdc_, 0), 0);
    EXPECT_FALSE(DeleteObject(0));
    // Deleting a selected font leaves the DC working with the system font.
    HFONT f = make_font(kEightPoints, "Helv");
    SelectObject(hdc_, f);
    EXPECT_TRUE(DeleteObject(f));
    ASSERT_TRUE(GetTextMetrics(hdc_, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    // Stock objects survive DeleteObject.
    EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));
    EXPECT_NE(SelectObject(hdc_, GetStockObject(SYSTEM_FONT)), 0);
}

TEST_F(TextMetricsTest, LogicalObjectsDescribeThemselves) {
    LOGFONT lf{};
    HFONT f = make_font(kEightPoints, "Helv", FW_BOLD);
    ASSERT_EQ(GetObject(f, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, kEightPoints);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "Helv");
    LOGPEN lp{};
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_DOT);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    DeleteObject(pen);
    EXPECT_EQ(CreateHatchBrush(99, 0), 0);
}

TEST(FontCheckTest, MissingFontFilesAreNamed) {
    setenv("KY_FONT_DIR", "/nonexistent-fonts", 1);
    std::string message = gdi::check_fonts();
    unsetenv("KY_FONT_DIR");
    EXPECT_NE(message.find("/nonexistent-fonts/DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos);
}

}  // namespace
