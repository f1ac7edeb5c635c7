/*
 * Converts between XRGB surfaces and PNG files through libpng's simplified png_image API, packing
 * pixels into an 8-bit RGB buffer with no row padding on the way out and unpacking one on the way
 * in. Each function reports failure as a message that names the path.
 */
#include "platform/gdi/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace gdi {

std::string write_png(const Surface& surface, const std::string& path) {
    if (surface.width() <= 0 || surface.height() <= 0)
        return path + ": cannot write an empty image";
    // Three bytes per pixel with no row padding, which is what the row stride of 0 passed to the
    // writer expects.
    std::vector<png_byte> rgb(static_cast<std::size_t>(surface.width()) * surface.height() * 3);
    std::size_t k = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            std::uint32_t p = surface.pixel(x, y);
            rgb[k++] = static_cast<png_byte>(p >> 16);
            rgb[k++] = static_cast<png_byte>(p >> 8);
            rgb[k++] = static_cast<png_byte>(p);
        }
    }
    png_image image;
    // The simplified API expects a zeroed structure with only version set before its first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        // libpng leaves a reason in image.message when it has one.
        std::string why = image.message[0] ? image.message : "write failed";
        png_image_free(&image);
        return path + ": " + why;
    }
    return {};
}

std::optional<Surface> read_png(const std::string& path, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&](const char* fallback) -> std::optional<Surface> {
        if (error) *error = path + ": " + (image.message[0] ? image.message : fallback);
        png_image_free(&image);
        return std::nullopt;
    };
    if (!png_image_begin_read_from_file(&image, path.c_str())) return fail("cannot open");
    // Checked on the header alone, before the pixel buffer is sized, so a huge declared image is
    // refused without allocating it.
    if (image.width > 16384 || image.height > 16384) return fail("image too large");
    // Setting the format after the header is read asks libpng to convert any colour type to 8-bit
    // RGB.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    // The background that transparent pixels are composed over.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) return fail("bad PNG data");
    Surface s(static_cast<int>(image.width), static_cast<int>(image.height));
    std::size_t k = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            s.set_pixel(
                x, y,
                (std::uint32_t{rgb[k]} << 16) | (std::uint32_t{rgb[k + 1]} << 8) | rgb[k + 2]);
            k += 3;
        }
    }
    png_image_free(&image);
    return s;
}

}  // namespace gdi
