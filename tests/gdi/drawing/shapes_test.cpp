// Shapes at the pixel: where outlines, fills and lines land, and the
// operations that undo themselves when drawn twice.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/device.h"
#include "win/gdi.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

class ShapesTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = gdi::Surface(40, 30, kWhite);
        hdc_ = gdi::create_dc(&surface_, {0, 0}, gdi::Region(surface_.bounds()));
    }
    void TearDown() override { gdi::delete_dc(hdc_); }
    std::uint32_t at(int x, int y) const { return surface_.pixel(x, y); }

    gdi::Surface surface_;
    HDC hdc_ = 0;
};

TEST_F(ShapesTest, RectangleOutlineInsideFillWithin) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(hdc_, red);
    Rectangle(hdc_, 2, 3, 10, 9);
    struct Probe {
        int x, y;
        std::uint32_t color;
    };
    const Probe probes[] = {
        {2, 3, 0x000000}, {9, 3, 0x000000}, {9, 8, 0x000000}, {2, 8, 0x000000}, {3, 4, 0xFF0000},
        {8, 7, 0xFF0000}, {10, 3, kWhite},  {2, 9, kWhite},   {1, 3, kWhite},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(p.x, p.y), p.color) << p.x << "," << p.y;
    // Without a pen the fill is one pixel smaller each way.
    SelectObject(hdc_, GetStockObject(NULL_PEN));
    Rectangle(hdc_, 20, 3, 28, 9);
    EXPECT_EQ(at(20, 3), 0xFF0000u);
    EXPECT_EQ(at(26, 7), 0xFF0000u);
    EXPECT_EQ(at(27, 8), kWhite);
    SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(ShapesTest, LinesStopBeforeTheirEnd) {
    MoveTo(hdc_, 1, 1);
    LineTo(hdc_, 6, 1);
    EXPECT_EQ(at(1, 1), 0u);
    EXPECT_EQ(at(5, 1), 0u);
    EXPECT_EQ(at(6, 1), kWhite);
    EXPECT_EQ(LOWORD(GetCurrentPosition(hdc_)), 6);
    LineTo(hdc_, 6, 6);  // continues from the current position
    EXPECT_EQ(at(6, 5), 0u);
    EXPECT_EQ(at(6, 6), kWhite);
    POINT old{};
    MoveToEx(hdc_, 30, 20, &old);
    EXPECT_EQ(old.x, 6);
    EXPECT_EQ(old.y, 6);
    // A dotted pen leaves gaps, in OPAQUE mode filled with the background colour.
    HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(hdc_, dots);
    SetBkColor(hdc_, RGB(0, 255, 0));
    MoveTo(hdc_, 0, 20);
    LineTo(hdc_, 12, 20);
    EXPECT_EQ(at(0, 20), 0u);
    EXPECT_EQ(at(3, 20), 0x00FF00u);
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    DeleteObject(dots);
}

TEST_F(ShapesTest, DrawnTwiceIsUndone) {
    surface_.fill({0, 0, 20, 30}, 0x123456);
    const std::vector<std::uint32_t> before(surface_.pixels(), surface_.pixels() + 40 * 30);
    struct Op {
        const char* name;
        void (*draw)(HDC);
    };
    const Op ops[] = {
        {"InvertRect",
         [](HDC h) {
             RECT r{5, 5, 30, 25};
             InvertRect(h, &r);
         }},
        {"DrawFocusRect",
         [](HDC h) {
             RECT r{3, 4, 33, 24};
             DrawFocusRect(h, &r);
         }},
        {"PatBlt DSTINVERT", [](HDC h) { PatBlt(h, 1, 1, 30, 20, DSTINVERT); }},
        {"PatBlt PATINVERT", [](HDC h) { PatBlt(h, 1, 1, 30, 20, PATINVERT); }},
        {"XOR pen",
         [](HDC h) {
             int old = SetROP2(h, R2_XORPEN);
             HPEN p = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
             HGDIOBJ o = SelectObject(h, p);
             MoveTo(h, 0, 0);
             LineTo(h, 39, 29);
             SelectObject(h, o);
             DeleteObject(p);
             SetROP2(h, old);
         }},
    };
    SelectObject(hdc_, GetStockObject(GRAY_BRUSH));
    for (const Op& op : ops) {
        op.draw(hdc_);
        EXPECT_NE(std::vector<std::uint32_t>(surface_.pixels(), surface_.pixels() + 40 * 30),
                  before)
            << op.name;
        op.draw(hdc_);
        EXPECT_EQ(std::vector<std::uint32_t>(surface_.pixels(), surface_.pixels() + 40 * 30),
                  before)
            << op.name;
    }
}

TEST_F(ShapesTest, BrushesAndFrames) {
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    SetBkColor(hdc_, RGB(255, 255, 0));
    RECT r{0, 0, 16, 16};
    FillRect(hdc_, &r, hatch);
    EXPECT_EQ(at(4, 0), 0x0000FFu);    // vertical bar of the cross
    EXPECT_EQ(at(0, 4), 0x0000FFu);    // horizontal bar
    EXPECT_EQ(at(1, 1), 0xFFFF00u);    // gaps take the background colour
    EXPECT_EQ(at(12, 12), 0x0000FFu);  // the pattern repeats every 8 pixels
    DeleteObject(hatch);

    RECT f{20, 2, 30, 10};
    FrameRect(hdc_, &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(at(20, 2), 0u);
    EXPECT_EQ(at(29, 9), 0u);
    EXPECT_EQ(at(21, 3), kWhite);
    EXPECT_EQ(at(30, 2), kWhite);
    EXPECT_EQ(FillRect(hdc_, &f, 0), 0);  // no brush, no fill
}

TEST_F(ShapesTest, HugeFiguresOnlyTouchWhatIsVisible) {
    // Figures far larger than any screen still finish and draw their visible part.
    HPEN wide = CreatePen(PS_SOLID, 5000, RGB(0, 0, 0));
    Ellipse(hdc_, -1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_EQ(at(20, 15), kWhite);  // the brush is white; the outline is far away
    SelectObject(hdc_, wide);
    MoveTo(hdc_, -2000000000, 15);
    LineTo(hdc_, 2000000000, 15);
    EXPECT_EQ(at(20, 15), 0u);
    RECT huge{-2000000000, -2000000000, 2000000000, 2000000000};
    DrawFocusRect(hdc_, &huge);
    Rectangle(hdc_, -2000000000, -2000000000, 2000000000, 2000000000);
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST_F(ShapesTest, SystemColourIndexAsBrush) {
    RECT r{0, 0, 4, 4};
    const HBRUSH window_colour = 5 + 1;  // a colour index + 1, as window classes take it
    EXPECT_EQ(FillRect(hdc_, &r, window_colour), 0);  // no colour scheme yet
    gdi::set_system_colors([](int index) { return index == 5 ? RGB(0, 128, 0) : RGB(0, 0, 0); });
    EXPECT_EQ(FillRect(hdc_, &r, window_colour), 1);
    EXPECT_EQ(at(3, 3), 0x008000u);
    gdi::set_system_colors(nullptr);
    // Real objects never take those numbers.
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_GE(brush, 0x20);
    DeleteObject(brush);
}

TEST_F(ShapesTest, IconsHonourTheirAlpha) {
    // Opaque red, half-transparent blue, and a transparent pixel.
    const std::uint32_t px[3] = {0xFFFF0000, 0x800000FF, 0x00FFFFFF};
    HICON icon = gdi::create_icon(3, 1, px);
    ASSERT_NE(icon, 0);
    EXPECT_EQ(gdi::icon_size(icon).x, 3);
    surface_.fill(surface_.bounds(), 0x000000);
    EXPECT_TRUE(DrawIcon(hdc_, 5, 5, icon));
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    EXPECT_EQ(at(6, 5), 0x000080u);
    EXPECT_EQ(at(7, 5), 0x000000u);
    EXPECT_TRUE(gdi::destroy_icon(icon));
    EXPECT_FALSE(DrawIcon(hdc_, 5, 5, icon));
    EXPECT_EQ(gdi::create_icon(0, 5, px), 0);
}

}  // namespace
