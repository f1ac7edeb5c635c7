// The headless screen: its size from KY_SCREEN, and windows composed in order.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/headless_screen.h"

namespace {

TEST(HeadlessScreen, SizeComesFromTheEnvironment) {
    struct Case {
        const char* value;
        int w, h;
    };
    // Only lower-case WIDTHxHEIGHT is taken. Unset, empty, upper-case X, a third field, a word and
    // 10x10 all fall back to 1024x768.
    for (Case c :
         {Case{nullptr, 1024, 768}, Case{"", 1024, 768}, Case{"800x600", 800, 600},
          Case{"640x480", 640, 480}, Case{"800X600", 1024, 768}, Case{"800x600x3", 1024, 768},
          Case{"wide", 1024, 768}, Case{"10x10", 1024, 768}}) {
        if (c.value)
            setenv("KY_SCREEN", c.value, 1);
        else
            unsetenv("KY_SCREEN");
        gdi::Point size = backend::screen_size_from_environment();
        EXPECT_EQ(size.x, c.w) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(size.y, c.h) << (c.value ? c.value : "(unset)");
    }
    // Unset again so later tests see no screen size left from the last case.
    unsetenv("KY_SCREEN");
}

TEST(HeadlessScreen, ComposesShownWindowsTopmostLast) {
    backend::HeadlessScreen screen(100, 80);
    screen.set_background(0x112233);
    gdi::Surface red(40, 30, 0xFF0000);
    gdi::Surface blue(40, 30, 0x0000FF);
    gdi::Surface green(10, 10, 0x00FF00);
    screen.add_window(1, &red);
    screen.add_window(2, &blue);
    screen.add_window(3, &green);
    screen.place_window(1, 10, 10, true);
    screen.place_window(2, 30, 20, true);
    screen.place_window(3, 0, 0, false);  // hidden
    screen.set_z_order({1, 2});           // red above blue
    gdi::Surface shot = screen.capture({0, 0, 100, 80});
    struct Case {
        int x, y;
        std::uint32_t want;
    };
    // Red covers x 10..49, y 10..39 and blue x 30..69, y 20..49. (35,25) lies in both and shows
    // red, (60,45) lies only in blue, and (0,0) stays background because green is hidden.
    for (Case c : {Case{0, 0, 0x112233}, Case{5, 5, 0x112233}, Case{15, 15, 0xFF0000},
                   Case{35, 25, 0xFF0000}, Case{60, 45, 0x0000FF}, Case{99, 79, 0x112233}}) {
        // The top byte is masked off so only the colour is compared.
        EXPECT_EQ(shot.pixel(c.x, c.y) & 0xFFFFFF, c.want) << c.x << "," << c.y;
    }
    screen.set_z_order({2});                  // blue to the top, red stays below
    // The rectangle is left, top, right, bottom, so the shot is 20 wide and its (5,5) is the
    // screen's (35,25).
    shot = screen.capture({30, 20, 50, 40});  // a part of the screen
    EXPECT_EQ(shot.width(), 20);
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
    screen.remove_window(2);
    shot = screen.capture({30, 20, 50, 40});
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    screen.beep(0x30);
    ASSERT_EQ(screen.beeps().size(), 1u);
}

}  // namespace
