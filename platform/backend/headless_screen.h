// A screen that exists only in memory: windows are placed and composed in a
// virtual framebuffer that can be captured as PNG; no input comes from it
// (the robot makes input); beeps are counted.
#pragma once

#include <string>
#include <vector>

#include "platform/backend/screen.h"

#pragma GCC visibility push(default)

namespace backend {

class HeadlessScreen : public Screen {
public:
    HeadlessScreen(int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void add_window(WindowId id, const gdi::Surface* pixels) override;
    void remove_window(WindowId id) override;
    void place_window(WindowId id, int x, int y, bool visible) override;
    void set_z_order(const std::vector<WindowId>& topmost_first) override;
    void damage(WindowId, const gdi::Rect&) override {}
    void set_background(std::uint32_t xrgb) override { background_ = xrgb; }
    void present() override {}
    int pump(std::vector<InputEvent>&) override { return 0; }
    gdi::Surface capture(const gdi::Rect& area) const override;
    void beep(UINT type) override { beeps_.push_back(type); }

    // The beeps made so far, oldest first.
    const std::vector<UINT>& beeps() const { return beeps_; }

private:
    struct Entry {
        WindowId id;
        const gdi::Surface* pixels;
        int x = 0;
        int y = 0;
        bool visible = false;
    };
    int width_;
    int height_;
    std::uint32_t background_ = 0xC0C0C0;
    std::vector<Entry> windows_;  // topmost first
    std::vector<UINT> beeps_;
};

// Reads KY_SCREEN ("WIDTHxHEIGHT"); answers 1024x768 when unset or malformed.
gdi::Point screen_size_from_environment();

}  // namespace backend

#pragma GCC visibility pop
