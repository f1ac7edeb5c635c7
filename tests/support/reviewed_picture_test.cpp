// The reviewed-picture helper: what its tolerance lets through, the picture
// drawn left beside a mismatch and removed by the next match, and
// KY_ACCEPT_SCREENSHOTS taking a picture as the reviewed one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/gdi/png_file.h"
#include "support/reviewed_picture.h"

namespace {

namespace fs = std::filesystem;

// A white picture with a black horizontal line of three pixels.
gdi::Surface reviewed_picture() {
    // A 16 by 8 white picture; the line covers pixels 4, 5 and 6 of row 3, so moving it down one
    // row changes six pixels, far past the two allowed.
    gdi::Surface s(16, 8, 0xFFFFFF);
    for (int x = 4; x < 7; ++x)
        s.set_pixel(x, 3, 0x000000);
    return s;
}

class ReviewedPicture : public ::testing::Test {
protected:
    // The accept variable is cleared so that one set in the runner's environment cannot turn
    // mismatches into rewrites; mkdtemp fills the six X's in place, which is why the string's own
    // buffer is passed.
    void SetUp() override {
        ::unsetenv("KY_ACCEPT_SCREENSHOTS");
        std::string pattern = (fs::temp_directory_path() / "kyrpXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Neither golden nor build exists yet: write_reviewed makes the first, and the comparison
        // itself has to make the folder of the picture drawn.
        reviewed_ = folder_ + "/golden/line.png";
        actual_ = folder_ + "/build/line-ACTUAL.png";
    }
    // Clearing the variable again keeps accept mode from reaching later tests; the error_code form
    // of remove_all does not throw when removal fails.
    void TearDown() override {
        ::unsetenv("KY_ACCEPT_SCREENSHOTS");
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    void write_reviewed(const gdi::Surface& s) {
        fs::create_directories(fs::path(reviewed_).parent_path());
        ASSERT_EQ(gdi::write_png(s, reviewed_), "");
    }
    std::string compare(const gdi::Surface& s) {
        return test::compare_with_reviewed(s, reviewed_, actual_);
    }
    std::string folder_, reviewed_, actual_;
};

// With channel 8 and pixels 2: XOR with 8 moves blue by exactly 8 (white 0xFF to 0xF7, black 0x00
// to 0x08), which is not more than 8, so nothing differs. A green of 0xF6 is 9 away and adds a
// third differing pixel. The moved line changes six pixels. The longer and shorter line changes
// three: 3 and 7 turn black and 6 turns white. A wider picture fails on size alone.
TEST_F(ReviewedPicture, TheToleranceLetsSmallDriftThroughAndCatchesAMovedLine) {
    struct Case {
        const char* what;
        std::function<void(gdi::Surface&)> change;
        bool matches;
    };
    const Case cases[] = {
        {"the same picture", [](gdi::Surface&) {}, true},
        {"every pixel off by 8 in blue",
         [](gdi::Surface& s) {
             for (int y = 0; y < s.height(); ++y)
                 for (int x = 0; x < s.width(); ++x)
                     s.set_pixel(x, y, s.pixel(x, y) ^ 0x000008);
         },
         true},
        {"two pixels of another colour",
         [](gdi::Surface& s) {
             s.set_pixel(0, 0, 0xFF0000);
             s.set_pixel(15, 7, 0x00FF00);
         },
         true},
        {"one pixel off by 9 in green and two of another colour",
         [](gdi::Surface& s) {
             s.set_pixel(1, 1, 0xFFF6FF);
             s.set_pixel(0, 0, 0xFF0000);
             s.set_pixel(15, 7, 0x00FF00);
         },
         false},
        {"the line moved down by one pixel",
         [](gdi::Surface& s) {
             for (int x = 4; x < 7; ++x) {
                 s.set_pixel(x, 3, 0xFFFFFF);
                 s.set_pixel(x, 4, 0x000000);
             }
         },
         false},
        {"the line one pixel longer and one pixel shorter",
         [](gdi::Surface& s) {
             s.set_pixel(3, 3, 0x000000);
             s.set_pixel(6, 3, 0xFFFFFF);
             s.set_pixel(7, 3, 0x000000);
         },
         false},
        {"a column wider", [](gdi::Surface& s) { s.resize(17, 8, 0xFFFFFF); }, false},
    };
    write_reviewed(reviewed_picture());
    // Each case starts from a fresh copy, and the picture drawn must be present after each
    // mismatch and absent after each match.
    for (const Case& c : cases) {
        gdi::Surface drawn = reviewed_picture();
        c.change(drawn);
        std::string problem = compare(drawn);
        EXPECT_EQ(problem.empty(), c.matches) << c.what << ": " << problem;
        EXPECT_EQ(fs::exists(actual_), !c.matches) << c.what;
    }
}

TEST_F(ReviewedPicture, AMismatchLeavesThePictureDrawnAndTheNextMatchRemovesIt) {
    write_reviewed(reviewed_picture());
    gdi::Surface moved = reviewed_picture();
    // Pixel 4 of the line moves down a row and pixel 5 of row 4 turns black, so three pixels
    // differ (one more than allowed), and the message must give that count.
    moved.set_pixel(4, 3, 0xFFFFFF);
    moved.set_pixel(4, 4, 0x000000);
    moved.set_pixel(5, 4, 0x000000);
    std::string problem = compare(moved);
    EXPECT_NE(problem.find(reviewed_), std::string::npos) << problem;
    EXPECT_NE(problem.find(actual_), std::string::npos) << problem;
    EXPECT_NE(problem.find("3 pixels differ"), std::string::npos) << problem;
    auto written = gdi::read_png(actual_);
    ASSERT_TRUE(written);
    // The mask drops any bits above the 24 colour bits, so only the colour read back from the PNG
    // is compared.
    EXPECT_EQ(written->pixel(4, 4) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(written->pixel(4, 3) & 0xFFFFFF, 0xFFFFFFu);

    // The unchanged picture matches, and that match deletes the PNG the failure wrote.
    EXPECT_EQ(compare(reviewed_picture()), "");
    EXPECT_FALSE(fs::exists(actual_)) << "a stale picture from the failed run stays behind";
}

TEST_F(ReviewedPicture, AMissingReviewedPictureIsAFailureThatNamesIt) {
    std::string problem = compare(reviewed_picture());
    EXPECT_NE(problem.find(reviewed_), std::string::npos) << problem;
    EXPECT_TRUE(fs::exists(actual_));
    EXPECT_FALSE(fs::exists(reviewed_));
}

TEST_F(ReviewedPicture, AcceptModeTakesAPictureThatDoesNotMatch) {
    // Three blue pixels in row 6 differ from the white picture; this test has written no reviewed
    // picture, so the first comparison fails as a missing one.
    gdi::Surface moved = reviewed_picture();
    moved.set_pixel(10, 6, 0x0000FF);
    moved.set_pixel(11, 6, 0x0000FF);
    moved.set_pixel(12, 6, 0x0000FF);
    // A failed run left its picture behind.
    ASSERT_NE(compare(moved), "");
    ASSERT_TRUE(fs::exists(actual_));

    ::setenv("KY_ACCEPT_SCREENSHOTS", "1", 1);
    // Missing, then different: both are written as the reviewed picture.
    EXPECT_EQ(compare(reviewed_picture()), "");
    // Taking the picture in accept mode also removes the picture drawn that the failed run left.
    EXPECT_FALSE(fs::exists(actual_));
    EXPECT_EQ(compare(moved), "");
    auto taken = gdi::read_png(reviewed_);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pixel(11, 6) & 0xFFFFFF, 0x0000FFu);

    // A picture within the tolerance leaves the reviewed one as it is.
    gdi::Surface drifted = moved;
    // 0xFFFFFE is one away in blue, within the tolerance, so this matches; the unchanged pixel and
    // write time show the reviewed file was not rewritten.
    drifted.set_pixel(0, 0, 0xFFFFFE);
    const auto before = fs::last_write_time(reviewed_);
    EXPECT_EQ(compare(drifted), "");
    taken = gdi::read_png(reviewed_);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(fs::last_write_time(reviewed_), before);
}

}  // namespace
