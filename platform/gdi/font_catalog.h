// The faces of the period and the font files that stand in for them.
//
// Each family maps to a DejaVu file (regular and bold) and a horizontal
// scale that narrows the DejaVu shapes to the widths of the period's raster
// fonts, so that text measures like it did: "Helv" at 8 points averages 6
// pixels per character, the system font about 8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

struct FontFamily {
    std::string face;      // the face name GetTextFace answers
    std::string regular;   // font file for normal weights
    std::string bold;      // font file for FW_SEMIBOLD and heavier
    double x_scale = 1.0;  // horizontal scale applied to the outlines
    bool fixed_pitch = false;
    int family_bits = 0;  // FF_* for tmPitchAndFamily
};

// The folder the DejaVu files are read from ($KY_FONT_DIR overrides it).
std::string font_directory();
// Answers the family for a requested face name (matched ignoring case) or,
// when the name is unknown or empty, for the pitch and family bits of the
// request (fixed pitch or FF_MODERN: the fixed family; FF_ROMAN: the serif
// family; otherwise the sans family).
const FontFamily& find_family(std::string_view face, int pitch_and_family);
// Answers the family named exactly `face` as find_family would, for the
// stock fonts: "System", "Helv", "Courier", "Terminal"...
const FontFamily& family_named(std::string_view face);
// Answers every font file the catalogue uses (full paths, no duplicates).
std::vector<std::string> all_font_files();

}  // namespace gdi
