/*
 * Decides whether a screenshot matches a reviewed PNG. A failed read or different dimensions count
 * as a mismatch; otherwise each pixel is compared with its top byte masked off. On a mismatch the
 * actual picture is saved and the message says why.
 */
#include "platform/user/robot/reviewed_picture.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/gdi/png_file.h"

namespace user {

std::string compare_with_reviewed(const gdi::Surface& actual, const std::string& reviewed_path,
                                  const std::string& actual_path) {
    namespace fs = std::filesystem;
    if (std::getenv("KY_ACCEPT_SCREENSHOTS")) return gdi::write_png(actual, reviewed_path);
    std::string error;
    auto expected = gdi::read_png(reviewed_path, &error);
    bool same =
        expected && expected->width() == actual.width() && expected->height() == actual.height();
    int differing = 0;
    if (expected && same) {
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if ((expected->pixel(x, y) & 0xFFFFFF) != (actual.pixel(x, y) & 0xFFFFFF))
                    ++differing;
        same = differing == 0;
    }
    if (same) return {};
    std::error_code ec;
    // A folder that cannot be made is left in ec; the write below then reports its own error.
    fs::create_directories(fs::path(actual_path).parent_path(), ec);
    std::string written = gdi::write_png(actual, actual_path);
    // Reaching here with a read picture and zero differing pixels can only mean the sizes
    // disagreed.
    std::string why = !expected        ? error
                      : differing == 0 ? "its size differs"
                                       : std::to_string(differing) + " pixels differ";
    return "the screenshot does not match " + reviewed_path + " (" + why + "); " +
           (written.empty() ? "it was written to " + actual_path : written);
}

}  // namespace user
