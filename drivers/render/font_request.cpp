#include "drivers/render/font_request.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace print_render {

namespace {

// DejaVu's ascender and descender on its 2048 em.
constexpr double kAscender = 1901.0 / 2048.0;
constexpr double kDescender = 483.0 / 2048.0;

// The em for a cell `cell` units high: a whole number when one gives exactly
// that cell, else the exact ratio (the screen's rule).
double em_for_cell(int cell) {
    double exact = cell / (kAscender + kDescender);
    for (double em : {std::round(exact), std::floor(exact), std::ceil(exact)}) {
        int ascent = static_cast<int>(std::lround(em * kAscender));
        int descent = static_cast<int>(std::lround(em * kDescender));
        if (em >= 1 && ascent + descent == cell) return em;
    }
    return std::max(exact, 1.0);
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

double family_x_scale(std::string_view face) {
    if (same_name(face, "System")) return 0.82;
    if (same_name(face, "Helv") || same_name(face, "Tms Rmn")) return 0.86;
    return 1.0;
}

int average_width(PrintFont& font) {
    int letters = 0;
    for (int c = 'A'; c <= 'Z'; ++c)
        letters += font.advance(static_cast<unsigned char>(c));
    for (int c = 'a'; c <= 'z'; ++c)
        letters += font.advance(static_cast<unsigned char>(c));
    return (letters / 26 + 1) / 2;
}

FontSpec font_for(const FontRequest& request) {
    int h = std::abs(request.height);
    double em = request.height < 0   ? h
                : request.height > 0 ? em_for_cell(h)
                                     : std::max(request.default_em, 1);
    // Sizes in 1/64 units, as the screen rounds them.
    double em_64 = std::lround(std::max(em, 1.0) * 64);
    double x_em_64 = std::lround(em_64 * family_x_scale(request.face));
    FontSpec font_spec{request.file, em_64 / 64, x_em_64 / 64, request.italic};
    // A requested average width rescales horizontally; hinting rounds the
    // advances, so settle in two steps.
    for (int step = 0; step < 2 && request.width > 0; ++step) {
        std::shared_ptr<PrintFont> font = PrintFont::get(font_spec);
        if (!font->ok()) break;
        int got = average_width(*font);
        if (got == request.width || got <= 0) break;
        x_em_64 = std::lround(x_em_64 * double(request.width) / got);
        font_spec.x_em = x_em_64 / 64;
    }
    return font_spec;
}

}  // namespace print_render
