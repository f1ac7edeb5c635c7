// From a program's font request to the font drawn: the em sizes the screen
// would choose for the same request, so that a font measures alike on the
// screen and on paper (at the paper's resolution).
#pragma once

#include <string>
#include <string_view>

#include "drivers/render/print_font.h"

namespace print_render {

struct FontRequest {
    int height = 0;  // device units: < 0 the em, > 0 the cell, 0 the default
    int width = 0;   // the average width asked for, 0 for the face's own
    bool italic = false;
    std::string face;     // the family ("Helv", "Courier"...)
    std::string file;     // the font file
    int default_em = 50;  // the em of height 0 (12 points at 300 per inch)
};

// Answers the font for `request`: the em as the screen takes it from the
// height, narrowed as the screen narrows the family, and widened or narrowed
// to the average width asked for.
FontSpec font_for(const FontRequest& request);
// The horizontal scale the screen gives the family `face`.
double family_x_scale(std::string_view face);
// The average width of a font as the screen computes it (from the letters).
int average_width(PrintFont& font);

}  // namespace print_render
