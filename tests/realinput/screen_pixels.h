// The pixels the X server shows, read back from its root window: what a
// person at the screen sees, whatever the programs believe they drew.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The screen's pixels in `area` (XRGB); an empty surface when it cannot be read.
gdi::Surface grab_screen(Display* display, const ScreenRect& area);

// The number of pixels at which two surfaces of one size differ.
long differing_pixels(const gdi::Surface& a, const gdi::Surface& b);

// The number of pixels of `s` other than `xrgb`.
long pixels_other_than(const gdi::Surface& s, std::uint32_t xrgb);

// The number of pixels of `s` that are exactly `xrgb`.
long pixels_of(const gdi::Surface& s, std::uint32_t xrgb);

// Writes `s` as PNG into the build's folder of this suite; answers its path
// (empty when it could not be written).
std::string save_picture(const gdi::Surface& s, const std::string& name);
