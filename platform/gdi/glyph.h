// One rendered character: a monochrome bitmap placed relative to the pen
// position on the baseline, and the advance to the next character.
#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

struct Glyph {
    int width = 0;   // bitmap columns
    int height = 0;  // bitmap rows
    int left = 0;    // from the pen position to the bitmap's left column
    int top = 0;     // from the baseline up to the bitmap's top row
    int advance = 0;
    std::vector<std::uint8_t> ink;  // width*height bytes, 1 where the glyph is inked
};

}  // namespace gdi
