// Push buttons and bevels at the pixel.
#include "platform/gdi/chrome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/device.h"
#include "win/gdi.h"

namespace {

// Colours are 0xRRGGBB, the form surface_.pixel() answers.
constexpr std::uint32_t kBack = 0x00FF00;
constexpr std::uint32_t kFrame = 0x000000;
constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kLight = 0xFFFFFF;
constexpr std::uint32_t kShade = 0x808080;

struct Probe {
    int x, y;
    std::uint32_t color;
};

class ChromeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The green background marks every pixel the drawing leaves untouched.
        surface_ = gdi::Surface(20, 10, kBack);
        // Origin (0, 0) with the whole surface visible, so logical and surface coordinates
        // coincide.
        hdc_ = gdi::create_dc(&surface_, {0, 0}, gdi::Region(surface_.bounds()));
    }
    void TearDown() override { gdi::delete_dc(hdc_); }
    // Reports each mismatching probe with its coordinates and the state name.
    void expect(const std::vector<Probe>& probes, const char* what) {
        for (const Probe& p : probes) {
            EXPECT_EQ(surface_.pixel(p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
        }
    }
    gdi::Surface surface_;
    HDC hdc_ = 0;
};

TEST_F(ChromeTest, PushButtonStates) {
    const RECT r{0, 0, 20, 10};
    // With both flags false the button is raised. The corners (0, 0) and (19, 9) keep the
    // background, and the frame runs one pixel in from them. The top and left are light, and the
    // shade is two pixels thick at bottom and right (18, 8 and 17, 7).
    RECT label = gdi::draw_push_button(hdc_, r, {}, false, false);
    expect({{0, 0, kBack},
            {19, 9, kBack},
            {1, 0, kFrame},
            {0, 5, kFrame},
            {19, 5, kFrame},
            {1, 1, kLight},
            {17, 1, kLight},
            {1, 7, kLight},
            {18, 1, kShade},
            {18, 8, kShade},
            {1, 8, kShade},
            {17, 7, kShade},
            {2, 7, kShade},
            {5, 4, kFace}},
           "raised");
    // The label rectangle is the face inside the bevel, 2..17 across.
    EXPECT_EQ(label.left, 2);
    EXPECT_EQ(label.right, 17);

    // Pressed: the light edge turns to shade and the label moves one pixel down and right, to (3,
    // 3).
    label = gdi::draw_push_button(hdc_, r, {}, true, false);
    expect({{1, 1, kShade}, {18, 1, kShade}, {1, 8, kShade}, {2, 2, kFace}, {18, 8, kFace}},
           "pressed");
    EXPECT_EQ(label.left, 3);
    EXPECT_EQ(label.top, 3);

    // The default button gets an extra black ring at (1, 1) and (18, 8), which pushes the bevel in
    // by one pixel.
    gdi::draw_push_button(hdc_, r, {}, false, true);
    expect({{1, 1, kFrame}, {18, 8, kFrame}, {2, 2, kLight}, {17, 7, kShade}}, "default");
}

TEST_F(ChromeTest, SunkenBevelSwapsTheColours) {
    ASSERT_TRUE(
        gdi::draw_bevel(hdc_, RECT{2, 2, 12, 8}, RGB(128, 128, 128), RGB(255, 255, 255), 2));
    expect({{2, 2, kShade}, {3, 3, kShade}, {11, 7, kLight}, {10, 6, kLight}, {5, 5, kBack}},
           "sunken");
    // A null DC makes draw_bevel answer false.
    EXPECT_FALSE(gdi::draw_bevel(0, RECT{}, 0, 0, 1));
}

// The pixels an arrow covers in a surface, as rows of '#' and '.'.
std::vector<std::string> picture(const gdi::Surface& s, std::uint32_t ink) {
    // Each pixel equal to ink becomes '#' and any other pixel becomes '.', one string per row.
    std::vector<std::string> rows;
    for (int y = 0; y < s.height(); ++y) {
        std::string row;
        for (int x = 0; x < s.width(); ++x)
            row += s.pixel(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(ChromeArrows, EachWayWidensFromItsTipAcrossTheBoxCentre) {
    // A 9 by 8 box: its centre is (4, 4); an arrow straddles it, two rows
    // before and one after in the way it points.
    struct Case {
        gdi::Arrow way;
        std::vector<std::string> want;
    };
    // Each arrow has rows or columns of width 1, 3, 5, 7 stepping out from the tip.
    const Case cases[] = {
        {gdi::Arrow::up,
         {".........", ".........", "....#....", "...###...", "..#####..", ".#######.", ".........",
          "........."}},
        {gdi::Arrow::down,
         {".........", ".........", ".#######.", "..#####..", "...###...", "....#....", ".........",
          "........."}},
        {gdi::Arrow::left,
         {".........", ".....#...", "....##...", "...###...", "..####...", "...###...", "....##...",
          ".....#..."}},
        {gdi::Arrow::right,
         {".........", "..#......", "..##.....", "..###....", "..####...", "..###....", "..##.....",
          "..#......"}},
    };
    for (const Case& c : cases) {
        // Tags any failure with the numeric Arrow value.
        SCOPED_TRACE(static_cast<int>(c.way));
        gdi::Surface surface(9, 8, kBack);
        HDC hdc = gdi::create_dc(&surface, {0, 0}, gdi::Region(surface.bounds()));
        gdi::draw_arrow_in(hdc, RECT{0, 0, 9, 8}, c.way, RGB(0, 0, 0));
        gdi::delete_dc(hdc);
        // Black, kFrame, is the arrow's colour, so picture() shows only the arrow.
        EXPECT_EQ(picture(surface, kFrame), c.want);
    }
}

}  // namespace
