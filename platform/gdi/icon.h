// An icon: an image with per-pixel alpha (0 transparent, 255 opaque).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/object.h"

#pragma GCC visibility push(default)

namespace gdi {

class Icon : public Object {
public:
    // `argb` holds width*height pixels, row by row, as 0xAARRGGBB.
    Icon(int width, int height, std::vector<std::uint32_t> argb)
        : Object(ObjectKind::Icon), width_(width), height_(height), argb_(std::move(argb)) {}
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint32_t>& argb() const { return argb_; }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> argb_;
};

}  // namespace gdi

#pragma GCC visibility pop
