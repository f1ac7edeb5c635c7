/*
 * Exercises gdi::Surface directly. It checks that fill and invert clip to the surface and that
 * reads outside it answer 0. It checks that resize keeps the old pixels and fills the new area,
 * and that a copy within one surface handles overlap. It also round-trips a PNG file and checks
 * the error strings for bad reads and writes.
 */
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/png_file.h"

namespace {

using gdi::Surface;

TEST(SurfaceTest, FillInvertResizeStayInside) {
    Surface s(8, 6, 0x112233);
    // Clipped to (0..2, 0..2), so (0, 0) turns red while (2, 2) keeps the base colour.
    s.fill({-5, -5, 2, 2}, 0xFF0000);
    // Only pixel (7, 5) lies inside. Inverting 0x112233 gives 0xEEDDCC.
    s.invert({7, 5, 20, 20});
    EXPECT_EQ(s.pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(s.pixel(2, 2), 0x112233u);
    EXPECT_EQ(s.pixel(7, 5), 0xEEDDCCu);
    EXPECT_EQ(s.pixel(8, 0), 0u);  // outside answers 0
    // Growing the width to 10 fills new column 9 with the given colour; shrinking the height to 3
    // keeps row 1.
    s.resize(10, 3, 0xABCDEF);
    EXPECT_EQ(s.pixel(1, 1), 0xFF0000u);
    EXPECT_EQ(s.pixel(9, 0), 0xABCDEFu);
    EXPECT_EQ(s.height(), 3);
}

TEST(SurfaceTest, CopyWithinOneSurfaceScrolls) {
    Surface s(4, 4);
    // Row y gets value y + 1, so rows hold 1, 2, 3, 4.
    for (int y = 0; y < 4; ++y)
        s.fill({0, y, 4, y + 1}, static_cast<std::uint32_t>(y + 1));
    // Source rows 0..2 overlap destination rows 1..3. Getting 1, 2, 3 requires the copy not to
    // read rows it has already overwritten.
    s.copy_from(s, {0, 0, 4, 3}, {0, 1});  // scroll down one row
    EXPECT_EQ(s.pixel(0, 1), 1u);
    EXPECT_EQ(s.pixel(0, 2), 2u);
    EXPECT_EQ(s.pixel(0, 3), 3u);
}

TEST(SurfaceTest, PngRoundTripAndBadFiles) {
    Surface s(5, 3, 0x000000);
    s.set_pixel(1, 1, 0x12AB34);
    s.set_pixel(4, 2, 0xFFFFFF);
    std::string path = std::string(KY_BINARY_DIR) + "/surface_roundtrip.png";
    // write_png answers an empty string on success and a message otherwise.
    ASSERT_EQ(gdi::write_png(s, path), "");
    auto back = gdi::read_png(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->pixel(1, 1), 0x12AB34u);
    EXPECT_EQ(back->pixel(4, 2), 0xFFFFFFu);

    std::string error;
    // A failed read is falsy and puts a message naming the path into error.
    EXPECT_FALSE(gdi::read_png(std::string(KY_BINARY_DIR) + "/no-such.png", &error));
    EXPECT_NE(error.find("no-such.png"), std::string::npos);
    std::string junk = std::string(KY_BINARY_DIR) + "/junk.png";
    std::ofstream(junk) << "not a png at all";
    EXPECT_FALSE(gdi::read_png(junk, &error));
    EXPECT_NE(gdi::write_png(s, "/nonexistent-dir/x.png"), "");
}

}  // namespace
