// What a device answers to GetDeviceCaps. Each DC carries its device's copy,
// so displays, memory DCs and (later) printers answer for themselves.
#pragma once

#pragma GCC visibility push(default)

namespace gdi {

struct DeviceCaps {
    int technology = 1;  // DT_RASDISPLAY
    int width = 1024;    // HORZRES, pixels
    int height = 768;    // VERTRES, pixels
    int bits_per_pixel = 32;
    int planes = 1;
    int num_colors = -1;  // more than a palette can hold
    int logpixels_x = 96;
    int logpixels_y = 96;
    int aspect_x = 36;
    int aspect_y = 36;
    int aspect_xy = 51;
    int raster_caps = 0x0001 | 0x0008 | 0x0080 | 0x0200 | 0x0400 | 0x0800;

    // Physical size in millimetres, from the resolution.
    int width_mm() const { return width * 254 / (logpixels_x * 10); }
    int height_mm() const { return height * 254 / (logpixels_y * 10); }
};

// Answers the display's capabilities (its size follows set_display_size).
DeviceCaps display_caps();
// Records the size of the screen (the backend calls it when it starts).
void set_display_size(int width, int height);

}  // namespace gdi

#pragma GCC visibility pop
