// A font realised at one size: a FreeType face scaled to pixels, its
// metrics, and the rendered glyphs of the 256 ANSI characters (cached on
// first use). Rendering is monochrome, without anti-aliasing, for crisp
// text like the raster fonts it replaces.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/gdi/glyph.h"

namespace gdi {

// What selects one realisation; equal keys share one instance.
struct FontKey {
    std::string file;      // full path of the font file
    int em_64 = 0;         // vertical size of the em square, 1/64 pixel
    int x_em_64 = 0;       // horizontal size of the em square, 1/64 pixel
    bool oblique = false;  // slant the upright outlines (no italic file is used)
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
};

class FontInstance {
public:
    // Answers the shared instance for `key`, opening the face on first use.
    // Never null; when the file cannot be read the instance draws nothing
    // and answers estimated metrics (see ok()).
    static std::shared_ptr<FontInstance> get(const FontKey& key);

    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    // False when the font file could not be opened or scaled.
    bool ok() const { return face_ != nullptr; }
    const FontKey& key() const { return key_; }
    const FontMetrics& metrics() const { return metrics_; }
    // The average character width (see font_instance.cpp for how it is
    // taken; measured on first use, as it loads 52 glyphs).
    int average_width();
    // The widest advance of the characters 0x20..0xFF (measured on first use).
    int max_width();
    // Answers the advance of ANSI character `c` in pixels (the glyph is
    // loaded, not rendered, the first time).
    int advance(unsigned char c) {
        const int a = advances_[c];
        return a >= 0 ? a : load_advance(c);
    }
    // Answers the rendered glyph of ANSI character `c` (empty when !ok()).
    const Glyph& glyph(unsigned char c);

private:
    explicit FontInstance(const FontKey& key);
    void compute_metrics();
    int load_advance(unsigned char c);

    FontKey key_;
    void* face_ = nullptr;  // FT_Face, kept opaque to the header's users
    FontMetrics metrics_;
    int average_width_ = -1;
    int max_width_ = -1;
    std::array<int, 256> advances_;  // -1: not loaded yet
    std::array<std::optional<Glyph>, 256> glyphs_;
};

// Answers the Unicode code point of Windows-1252 byte `c`, or 0 for the five
// bytes the code page leaves undefined.
unsigned ansi_to_unicode(unsigned char c);

}  // namespace gdi
