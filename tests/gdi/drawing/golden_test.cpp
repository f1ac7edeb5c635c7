// A small picture drawn with most of the drawing functions, compared with a
// reviewed PNG under tests/gdi/golden/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi/device.h"
#include "support/reviewed_picture.h"
#include "win/gdi.h"

namespace {

// A 32x32 icon: a yellow disc with a dark rim and a soft edge, transparent
// around it.
HICON make_disc_icon() {
    std::vector<std::uint32_t> px(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            std::uint32_t argb = 0;
            if (d < 12) {
                argb = 0xFFFFD700;
            } else if (d < 14) {
                argb = 0xFF804000;
            } else if (d < 15) {
                argb = 0x80804000;
            }
            px[y * 32 + x] = argb;
        }
    }
    return gdi::create_icon(32, 32, px.data());
}

// Draws the picture into a DC whose client area starts at (4, 4).
void draw_picture(HDC hdc, HICON icon) {
    RECT all{0, 0, 192, 132};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));

    // A raised button: white top-left, dark grey bottom-right, black frame.
    RECT button{8, 8, 84, 32};
    FrameRect(hdc, &button, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HPEN shadow = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    MoveTo(hdc, 9, 30);
    LineTo(hdc, 9, 9);
    LineTo(hdc, 83, 9);
    SelectObject(hdc, shadow);
    MoveTo(hdc, 82, 10);
    LineTo(hdc, 82, 30);
    LineTo(hdc, 9, 30);
    SetBkMode(hdc, TRANSPARENT);
    RECT label = button;
    DrawText(hdc, "&Execute", -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT focus{16, 12, 76, 28};
    DrawFocusRect(hdc, &focus);

    // Shapes: a hatched rectangle with a thick pen, a red ellipse, lines.
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128));
    HPEN thick = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(hdc, hatch);
    SelectObject(hdc, thick);
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, RGB(255, 255, 255));
    Rectangle(hdc, 96, 8, 140, 40);
    HBRUSH red = CreateSolidBrush(RGB(192, 0, 0));
    SelectObject(hdc, red);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    Ellipse(hdc, 146, 8, 184, 40);
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    SelectObject(hdc, dash);
    MoveTo(hdc, 8, 44);
    LineTo(hdc, 184, 44);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    MoveTo(hdc, 96, 124);
    LineTo(hdc, 184, 50);

    // Text in three fonts.
    HFONT helv = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
    SetBkMode(hdc, TRANSPARENT);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TextOut(hdc, 8, 50, "System font", 11);
    SelectObject(hdc, helv);
    SetTextColor(hdc, RGB(0, 0, 128));
    TextOut(hdc, 8, 70, "Helv 8: Query Editor \xE9\x80", 23);
    SelectObject(hdc, GetStockObject(SYSTEM_FIXED_FONT));
    SetTextColor(hdc, RGB(255, 255, 255));
    SetBkColor(hdc, RGB(0, 0, 128));
    SetBkMode(hdc, OPAQUE);
    TextOut(hdc, 8, 86, "SELECT *", 8);

    DrawIcon(hdc, 8, 98, icon);
    RECT inverted{48, 104, 88, 124};
    InvertRect(hdc, &inverted);

    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o :
         {static_cast<HGDIOBJ>(shadow), static_cast<HGDIOBJ>(hatch), static_cast<HGDIOBJ>(thick),
          static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(dash), static_cast<HGDIOBJ>(helv)}) {
        DeleteObject(o);
    }
}

TEST(GoldenTest, PictureMatchesTheReviewedImage) {
    gdi::Surface surface(200, 140, 0xFF00FF);
    // The client area starts at (4, 4) and the right and bottom 4 pixels
    // are outside the clip, so the magenta border must survive.
    HDC hdc = gdi::create_dc(&surface, {4, 4}, gdi::Region({4, 4, 196, 136}));
    HICON icon = make_disc_icon();
    draw_picture(hdc, icon);
    gdi::destroy_icon(icon);
    gdi::delete_dc(hdc);
    std::string problem = test::compare_with_reviewed(surface, "tests/gdi/golden/drawing");
    EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace
