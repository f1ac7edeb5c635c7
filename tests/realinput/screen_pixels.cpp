/*
 * Reads the X server's screen back into gdi::Surface images, counts pixels that differ between two
 * images or from one colour, and writes images as PNG files. grab_screen clips the requested
 * rectangle to the screen before asking the server, so a rectangle partly off the screen yields a
 * smaller surface and one wholly off it an empty one.
 */
#include "screen_pixels.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <filesystem>

#include "platform/gdi/png_file.h"

gdi::Surface grab_screen(Display* display, const ScreenRect& area) {
    int screen_w = DisplayWidth(display, DefaultScreen(display));
    int screen_h = DisplayHeight(display, DefaultScreen(display));
    // For example, an area from left -10 to right 50 on a 1600-wide screen gives a 60-wide request
    // clipped to 50 columns starting at x 0, so pixel (0,0) of the result is screen x 0, not x
    // -10.
    int left = std::max(0, area.left), top = std::max(0, area.top);
    int right = std::min(screen_w, area.right), bottom = std::min(screen_h, area.bottom);
    if (right <= left || bottom <= top) return {};
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, top,
                              static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image) return {};
    gdi::Surface out(right - left, bottom - top);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.set_pixel(x, y, static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

long differing_pixels(const gdi::Surface& a, const gdi::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return static_cast<long>(std::max(a.width() * a.height(), b.width() * b.height()));
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

long pixels_of(const gdi::Surface& s, std::uint32_t xrgb) {
    long n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += s.pixel(x, y) == xrgb;
    return n;
}

long pixels_other_than(const gdi::Surface& s, std::uint32_t xrgb) {
    // The width is widened to long before the multiplication.
    return static_cast<long>(s.width()) * s.height() - pixels_of(s, xrgb);
}

std::string save_picture(const gdi::Surface& s, const std::string& name) {
    std::string folder = std::string(KY_BINARY_DIR) + "/tests/realinput/pictures";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string path = folder + "/" + name + ".png";
    // An empty answer from write_png is taken as success.
    return gdi::write_png(s, path).empty() ? path : std::string();
}
