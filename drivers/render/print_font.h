// A font at one size on a printed page: the FreeType face the screen uses
// for the same logical font, scaled to device units, with the advances the
// screen's text layout takes (hinted for the size, rounded to whole units),
// so that text measured on the device is laid out the same when printed.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;

namespace print_render {

// What selects a font, in device units.
struct FontSpec {
    std::string file;      // full path of the font file
    double em = 0;         // vertical size of the em square
    double x_em = 0;       // horizontal size of the em square (narrowed faces)
    bool oblique = false;  // the upright outlines slanted
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class PrintFont {
public:
    // Answers the shared font for `font_spec`. Never null; ok() is false when the
    // file could not be read (it then measures with estimates, draws nothing).
    static std::shared_ptr<PrintFont> get(const FontSpec& font_spec);
    ~PrintFont();
    PrintFont(const PrintFont&) = delete;
    PrintFont& operator=(const PrintFont&) = delete;

    bool ok() const { return face_ != nullptr; }
    const FontSpec& font_spec() const { return spec_; }
    // Above and below the baseline, in whole device units.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    // The advance of byte `c` in whole device units.
    int advance(unsigned char c);
    // The width of `text` (the sum of its advances).
    int measure(std::string_view text);
    // The glyph index of byte `c` (0: none).
    unsigned glyph_index(unsigned char c) const;
    // The horizontal em to draw the outlines at: x_em, or for a fixed-pitch
    // face the size at which its design advance is the whole-unit advance
    // (a hair narrower or wider), so that its glyphs follow each other
    // without a correction between each two in the PDF.
    double drawn_x_em();
    // A cairo face of this font (owned by the font; valid while it lives).
    cairo_font_face_t* cairo_face();

private:
    explicit PrintFont(const FontSpec& font_spec);

    FontSpec spec_;
    void* face_ = nullptr;  // FT_Face
    cairo_font_face_t* cairo_face_ = nullptr;
    double drawn_x_em_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    std::array<int, 256> advances_;
};

}  // namespace print_render
