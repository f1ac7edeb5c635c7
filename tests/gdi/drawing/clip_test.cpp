// Clipping and saved DC states: drawing never touches pixels outside the
// clip, and RestoreDC brings back exactly what SaveDC saw.
#include <gtest/gtest.h>

#include "platform/gdi/device.h"
#include "win/gdi.h"

namespace {

// Background for every ClipTest surface; inked() counts anything else.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Answers how many pixels of `s` inside `area` are not white.
int inked(const gdi::Surface& s, gdi::Rect area) {
    // Non-white pixels in the half-open area.
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            n += s.pixel(x, y) != kWhite ? 1 : 0;
    }
    return n;
}

class ClipTest : public ::testing::Test {
protected:
    // Each test gets a fresh 100x80 white surface.
    void SetUp() override { surface_ = gdi::Surface(100, 80, kWhite); }
    gdi::Surface surface_;
};

TEST_F(ClipTest, WindowDcDrawsAtItsOriginInsideItsClip) {
    // A client area at (20, 10), of which only (20..60, 10..40) is visible.
    gdi::Region visible({20, 10, 60, 40});
    // The visible region is given in surface coordinates, while drawing uses logical coordinates
    // offset by (20, 10).
    HDC hdc = gdi::create_dc(&surface_, {20, 10}, visible);
    ASSERT_NE(hdc, 0);
    RECT all{-50, -50, 200, 200};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(inked(surface_, {20, 10, 60, 40}), 40 * 30);
    // A fill far larger than the surface inks exactly the 40 x 30 = 1200 visible pixels and
    // nothing else.
    EXPECT_EQ(inked(surface_, surface_.bounds()), 40 * 30);
    // Logical (0, 0) is the origin.
    surface_.fill(surface_.bounds(), kWhite);
    SetPixel(hdc, 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(surface_.pixel(20, 10), 0xFF0000u);
    // Logical x 45 maps to surface x 65, past the visible right edge at 60, so SetPixel answers
    // CLR_INVALID.
    EXPECT_EQ(SetPixel(hdc, 45, 0, 0), CLR_INVALID);  // outside the visible part
    EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(255, 0, 0));
    RECT box{};
    // The clip box comes back in logical coordinates, surface 20..60 by 10..40 becoming 0..40 by
    // 0..30. It is reported as SIMPLEREGION because the clip is one rectangle.
    EXPECT_EQ(GetClipBox(hdc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);
    gdi::delete_dc(hdc);
}

TEST_F(ClipTest, EveryOperationHonoursTheProgramsClip) {
    HDC hdc = gdi::create_dc(&surface_, {0, 0}, gdi::Region(surface_.bounds()));
    // A 3-pixel pen makes outlines straddle the clip edges.
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(hdc, pen);
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    const gdi::Rect inside{30, 20, 70, 60};
    HICON icon = [] {
        // Alpha 0xFF with black colour gives an opaque black icon.
        std::vector<std::uint32_t> px(32 * 32, 0xFF000000);
        return gdi::create_icon(32, 32, px.data());
    }();
    // Each draws across the whole surface; only `inside` may change.
    struct Op {
        const char* name;
        void (*draw)(HDC, HICON);
    };
    const Op ops[] = {
        {"FillRect",
         [](HDC h, HICON) {
             RECT r{0, 0, 100, 80};
             FillRect(h, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }},
        {"InvertRect",
         [](HDC h, HICON) {
             RECT r{0, 0, 100, 80};
             InvertRect(h, &r);
         }},
        {"Rectangle", [](HDC h, HICON) { Rectangle(h, 0, 0, 100, 80); }},
        {"Ellipse", [](HDC h, HICON) { Ellipse(h, 0, 0, 100, 80); }},
        {"LineTo",
         [](HDC h, HICON) {
             MoveTo(h, 0, 0);
             LineTo(h, 100, 80);
             MoveTo(h, 0, 40);
             LineTo(h, 100, 40);
         }},
        {"PatBlt", [](HDC h, HICON) { PatBlt(h, 0, 0, 100, 80, BLACKNESS); }},
        {"TextOut",
         [](HDC h, HICON) {
             for (int y = 0; y < 80; y += 10)
                 TextOut(h, 0, y, "WWWWWWWWWWWWWWW", 15);
         }},
        {"DrawText",
         [](HDC h, HICON) {
             RECT r{0, 0, 100, 80};
             DrawText(h, "MMMM MMMM MMMM MMMM MMMM MMMM MMMM", -1, &r, DT_WORDBREAK);
         }},
        {"DrawIcon",
         [](HDC h, HICON i) {
             for (int y = 0; y < 80; y += 32) {
                 for (int x = 0; x < 100; x += 32)
                     DrawIcon(h, x, y, i);
             }
         }},
        {"DrawFocusRect",
         [](HDC h, HICON) {
             // The focus rectangle's left and top edges fall outside inside, while its right and
             // bottom edges lie within it.
             RECT r{25, 15, 65, 55};
             DrawFocusRect(h, &r);
         }},
    };
    for (const Op& op : ops) {
        surface_.fill(surface_.bounds(), kWhite);
        // SaveDC before narrowing the clip and RestoreDC(-1) after it give each operation the full
        // clip back. Without them the clips would intersect from one operation to the next.
        SaveDC(hdc);
        EXPECT_EQ(IntersectClipRect(hdc, inside.left, inside.top, inside.right, inside.bottom),
                  SIMPLEREGION);
        op.draw(hdc, icon);
        RestoreDC(hdc, -1);
        // Ink outside `inside` is the total minus the ink within it.
        int outside = inked(surface_, surface_.bounds()) - inked(surface_, inside);
        EXPECT_EQ(outside, 0) << op.name;
        // Also requires that every operation actually drew something inside.
        EXPECT_GT(inked(surface_, inside), 0) << op.name;
    }
    DeleteObject(pen);
    gdi::destroy_icon(icon);
    gdi::delete_dc(hdc);
}

TEST_F(ClipTest, ExcludeClipRectMakesAHole) {
    HDC hdc = gdi::create_dc(&surface_, {0, 0}, gdi::Region(surface_.bounds()));
    // A hole leaves a clip that no single rectangle describes, hence COMPLEXREGION.
    EXPECT_EQ(ExcludeClipRect(hdc, 10, 10, 20, 20), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(hdc, 15, 15));
    EXPECT_TRUE(PtVisible(hdc, 25, 15));
    RECT hole{10, 10, 20, 20};
    EXPECT_TRUE(RectVisible(hdc, &hole) == FALSE);
    PatBlt(hdc, 0, 0, 100, 80, BLACKNESS);
    EXPECT_EQ(inked(surface_, {10, 10, 20, 20}), 0);
    // All 8000 pixels except the 10 x 10 hole: 8000 - 100 = 7900.
    EXPECT_EQ(inked(surface_, surface_.bounds()), 100 * 80 - 100);
    // A zero-width rectangle empties the clip, which is reported as NULLREGION.
    EXPECT_EQ(IntersectClipRect(hdc, 50, 50, 50, 60), NULLREGION);
    gdi::delete_dc(hdc);
}

TEST_F(ClipTest, SaveAndRestoreBringBackTheState) {
    HDC hdc = gdi::create_dc(&surface_, {0, 0}, gdi::Region(surface_.bounds()));
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    SetTextColor(hdc, RGB(1, 2, 3));
    // SaveDC answers the new depth of the saved-state stack.
    EXPECT_EQ(SaveDC(hdc), 1);

    HGDIOBJ old_font = SelectObject(hdc, font);
    SetTextColor(hdc, RGB(9, 9, 9));
    SetBkMode(hdc, TRANSPARENT);
    SetROP2(hdc, R2_XORPEN);
    IntersectClipRect(hdc, 0, 0, 10, 10);
    SetViewportOrg(hdc, 5, 5);
    MoveTo(hdc, 7, 8);
    EXPECT_EQ(SaveDC(hdc), 2);
    SetTextColor(hdc, RGB(4, 4, 4));
    // This third save is level 3.
    SaveDC(hdc);

    // Restoring level 2 brings back the state saved there, text colour (9, 9, 9), and leaves level
    // 1 on the stack.
    EXPECT_TRUE(RestoreDC(hdc, 2));  // drops levels 2 and 3
    EXPECT_EQ(GetTextColor(hdc), RGB(9, 9, 9));
    // Level 2 no longer exists, so restoring it fails.
    EXPECT_FALSE(RestoreDC(hdc, 2));
    EXPECT_TRUE(RestoreDC(hdc, -1));
    // The stack is now empty, so a further -1 fails.
    EXPECT_FALSE(RestoreDC(hdc, -1));

    // Every setting is back as it was before the first SaveDC.
    EXPECT_EQ(GetTextColor(hdc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkMode(hdc), OPAQUE);
    EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
    EXPECT_EQ(GetViewportOrg(hdc), 0u);
    EXPECT_EQ(GetCurrentPosition(hdc), 0u);
    // SelectObject answers the font selected before the call, so equality with old_font shows the
    // pre-save font was restored.
    EXPECT_EQ(SelectObject(hdc, old_font), old_font);  // the system font is back
    RECT box{};
    GetClipBox(hdc, &box);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 80);
    DeleteObject(font);
    gdi::delete_dc(hdc);
}

TEST_F(ClipTest, DcsAndTheirCapabilities) {
    // A compatible DC made from 0 has no surface but still answers device capabilities.
    HDC measure = CreateCompatibleDC(0);
    ASSERT_NE(measure, 0);
    EXPECT_EQ(GetDeviceCaps(measure, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(measure, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(measure, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_NE(GetDeviceCaps(measure, RASTERCAPS) & RC_BITBLT, 0);
    EXPECT_GT(GetDeviceCaps(measure, HORZRES), 0);
    // Drawing on it succeeds without touching any pixels.
    EXPECT_TRUE(TextOut(measure, 0, 0, "drawn nowhere", 13));
    EXPECT_TRUE(DeleteDC(measure));
    // A second delete of the same handle fails.
    EXPECT_FALSE(DeleteDC(measure));
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_NE(ic, 0);
    DeleteDC(ic);
    // An unknown driver name yields no DC.
    EXPECT_EQ(CreateDC("NOSUCH", nullptr, nullptr, nullptr), 0);
    // A window DC is the window manager's to delete, not the program's.
    HDC window = gdi::create_dc(&surface_, {0, 0}, gdi::Region(surface_.bounds()));
    EXPECT_FALSE(DeleteDC(window));
    // Only gdi::delete_dc removes a window DC. Afterwards the handle is dead and GetDeviceCaps
    // answers 0.
    EXPECT_TRUE(gdi::delete_dc(window));
    EXPECT_EQ(GetDeviceCaps(window, HORZRES), 0);
}

}  // namespace
