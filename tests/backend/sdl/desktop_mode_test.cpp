// How the desktop screen meets its desktop: own frames and focus without a
// window manager, the scale, and points and pixels at a scale of two.
#include <gtest/gtest.h>

#include "desktop.h"
#include "platform/backend/sdl/desktop_mode.h"
#include "platform/backend/sdl/event_translator.h"
#include "platform/backend/sdl/native_window.h"

namespace {

TEST(DesktopMode, OwnFramesWithoutAWindowManagerOrWhenAsked) {
    struct Case {
        const char* setting;
        std::optional<bool> wm;
        bool own_frames;
        bool manage_focus;
    } cases[] = {
        {nullptr, false, true, true},           // no window manager: everything is ours
        {nullptr, true, false, false},          // a window manager decorates and focuses
        {"own", true, true, false},             // the period look, the window manager focuses
        {"native", false, true, true},          // nothing else would draw the frames
        {nullptr, std::nullopt, false, false},  // not X11: the compositor decorates
    };
    for (const Case& c : cases) {
        backend::DesktopMode m = backend::decide_desktop_mode(c.setting, c.wm);
        EXPECT_EQ(m.own_frames, c.own_frames) << (c.setting ? c.setting : "unset");
        EXPECT_EQ(m.manage_focus, c.manage_focus) << (c.setting ? c.setting : "unset");
    }
}

TEST(DesktopMode, ScaleFromTheSettingElseTheDotsPerInch) {
    struct Case {
        const char* setting;
        float dpi;
        int width, height;
        int scale;
    } cases[] =
        {
            {nullptr, 96, 1920, 1080, 1},  {nullptr, 0, 3840, 2160, 1},
            {nullptr, 163, 3840, 2160, 2}, {nullptr, 280, 3840, 2160, 3},
            {nullptr, 280, 1024, 768, 1},  // no room for 640 x 480 at two
            {"2", 96, 1024, 768, 2},       {"3", 300, 3840, 2160, 3},
            {"0", 200, 3840, 2160, 2},     {"x", 96, 3840, 2160, 1},
            {"9", 96, 3840, 2160, 1},
        };
    for (const Case& c : cases)
        EXPECT_EQ(backend::choose_scale(c.setting, c.dpi, c.width, c.height), c.scale)
            << (c.setting ? c.setting : "auto") << " " << c.dpi << " " << c.width;
}

TEST(DesktopMode, PointsOfAScaledWindowAreTheLayersPixels) {
    backend::EventTranslator t([](Uint32) {
        return std::optional<backend::EventTranslator::Place>({7, 100, 50, 2});
    });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 41;
    e.button.y = 20;
    std::vector<backend::InputEvent> out;
    t.translate({e}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].pt.x, 120);
    EXPECT_EQ(out[0].pt.y, 60);
}

TEST(DesktopMode, AScaledWindowShowsEachPixelAsABlock) {
    sdltest::desktop();  // SDL's video runs
    gdi::Surface px(4, 3, 0x000000);
    px.pixels()[1 * px.stride() + 2] = 0xFF0000;
    backend::NativeWindow w(9, &px, backend::DesktopMode{.own_frames = true, .scale = 2});
    ASSERT_TRUE(w.place(10, 10, true, nullptr));
    w.damage(px.bounds());
    w.present();
    gdi::Surface shown = w.native_pixels();
    ASSERT_EQ(shown.width(), 8);
    ASSERT_EQ(shown.height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(shown.pixel(x, y), (x / 2 == 2 && y / 2 == 1) ? 0xFF0000u : 0u)
                << x << "," << y;
}

}  // namespace
