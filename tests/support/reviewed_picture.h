// Comparing a picture drawn by a test with a reviewed picture (a PNG kept
// beside the test), for tests of anything drawn.
//
// A mismatch writes the picture drawn to NAME-ACTUAL.png in the build tree
// and the failure names it; look at it, and when it is right, run the test
// with KY_ACCEPT_SCREENSHOTS=1 to take it as the reviewed picture.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace test {

// How far a picture may stray from the reviewed one. A pixel differs when one
// of its red, green or blue values is more than `channel` away from the
// reviewed pixel's; the pictures match when no more than `pixels` pixels
// differ and their sizes are equal. The default passes the small colour
// drift of smoothed text and catches a line of two pixels or more moved by
// one pixel (it changes at least four pixels at full contrast).
struct PictureTolerance {
    int channel = 8;
    int pixels = 2;
};

// Compares `actual` with the PNG at `reviewed_path`. Answers an empty string
// when they match, and then removes a stale `actual_path` left by an earlier
// mismatch. Otherwise writes `actual` to `actual_path` (making its folder) and
// answers a message naming both files. With KY_ACCEPT_SCREENSHOTS set in the
// environment, a picture that does not match (or a missing reviewed picture)
// is written over the reviewed picture instead and the answer is empty; a
// picture that matches leaves the reviewed one untouched.
std::string compare_with_reviewed(const gdi::Surface& actual, const std::string& reviewed_path,
                                  const std::string& actual_path, PictureTolerance tolerance = {});

// The same for the reviewed picture `name` given relative to the source tree
// without ".png" ("tests/gdi/golden/drawing"); the picture drawn goes to the
// same path in the build tree with "-ACTUAL.png".
std::string compare_with_reviewed(const gdi::Surface& actual, const std::string& name,
                                  PictureTolerance tolerance = {});

}  // namespace test
