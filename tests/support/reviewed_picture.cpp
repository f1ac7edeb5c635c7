/*
 * Compares a rendered surface with a reviewed PNG and returns an empty string when they match,
 * otherwise the reason. Pixels count as differing when their largest channel difference exceeds
 * tolerance.channel, and the pictures match when their sizes agree and no more than
 * tolerance.pixels pixels differ. With KY_ACCEPT_SCREENSHOTS set, a mismatch overwrites the
 * reviewed picture and counts as a pass. Otherwise the actual picture is written out for
 * inspection. The name-only overload places both files under the source and build folders.
 */
#include "support/reviewed_picture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/gdi/png_file.h"

namespace test {

namespace {

// The largest difference of one of the red, green and blue values.
int channel_difference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    // Shifts 0, 8 and 16 cover the three low bytes, so the top byte never counts; 0x102030 against
    // 0x132A30 gives 10.
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        most = std::max(most, std::abs(d));
    }
    return most;
}

}  // namespace

std::string compare_with_reviewed(const gdi::Surface& actual, const std::string& reviewed_path,
                                  const std::string& actual_path, PictureTolerance tolerance) {
    namespace fs = std::filesystem;
    std::string error;
    auto expected = gdi::read_png(reviewed_path, &error);
    bool same_size =
        expected && expected->width() == actual.width() && expected->height() == actual.height();
    int differing = 0;
    int largest = 0;
    // An unreadable or differently sized picture skips the count and fails through same_size.
    if (same_size) {
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x) {
                int d = channel_difference(expected->pixel(x, y), actual.pixel(x, y));
                largest = std::max(largest, d);
                if (d > tolerance.channel) ++differing;
            }
    }
    const bool match = same_size && differing <= tolerance.pixels;
    const bool accept = std::getenv("KY_ACCEPT_SCREENSHOTS") != nullptr;
    // Only a mismatch rewrites the reviewed file, and a failed write is returned as the error.
    if (!match && accept) {
        std::error_code ec;
        fs::create_directories(fs::path(reviewed_path).parent_path(), ec);
        if (std::string failed = gdi::write_png(actual, reviewed_path); !failed.empty())
            return failed;
    }
    // A passing run removes any actual picture left by an earlier failure.
    if (match || accept) {
        std::error_code ec;
        fs::remove(actual_path, ec);
        return {};
    }
    std::error_code ec;
    fs::create_directories(fs::path(actual_path).parent_path(), ec);
    std::string written = gdi::write_png(actual, actual_path);
    // An unreadable reviewed file reports read_png's error before size or pixel counts.
    std::string why = !expected    ? error
                      : !same_size ? "its size differs"
                                   : std::to_string(differing) + " pixels differ (by up to " +
                                         std::to_string(largest) + " in a colour value)";
    return "the picture does not match " + reviewed_path + " (" + why + "); " +
           (written.empty() ? "it was written to " + actual_path : written);
}

std::string compare_with_reviewed(const gdi::Surface& actual, const std::string& name,
                                  PictureTolerance tolerance) {
    // The name "menu/open" gives KY_SOURCE_DIR/menu/open.png and
    // KY_BINARY_DIR/menu/open-ACTUAL.png.
    return compare_with_reviewed(actual, std::string(KY_SOURCE_DIR) + "/" + name + ".png",
                                 std::string(KY_BINARY_DIR) + "/" + name + "-ACTUAL.png",
                                 tolerance);
}

}  // namespace test
