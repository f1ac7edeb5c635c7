// Comparing a screenshot with a reviewed picture, for tests of anything drawn.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

#pragma GCC visibility push(default)

namespace user {

// Compares `actual` pixel for pixel with the PNG at `reviewed_path`. Answers an
// empty string when they match. Otherwise writes `actual` to `actual_path`
// (making its folder) and answers a message naming both files. With
// KY_ACCEPT_SCREENSHOTS set in the environment, `actual` is written over the
// reviewed picture instead and the answer is empty.
std::string compare_with_reviewed(const gdi::Surface& actual, const std::string& reviewed_path,
                                  const std::string& actual_path);

}  // namespace user

#pragma GCC visibility pop
