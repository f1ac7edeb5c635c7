// Reading and writing surfaces as PNG files (8-bit RGB; alpha is dropped).
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/surface.h"

#pragma GCC visibility push(default)

namespace gdi {

// Writes `surface` to `path` as an RGB PNG. Answers an empty string on
// success, else a message naming the path and what went wrong.
std::string write_png(const Surface& surface, const std::string& path);

// Reads a PNG of any colour type into an XRGB surface (alpha is composed over
// black). Answers nothing when the file is missing or not a readable PNG;
// `error`, when given, then receives the reason.
std::optional<Surface> read_png(const std::string& path, std::string* error = nullptr);

}  // namespace gdi

#pragma GCC visibility pop
