/*
 * Realises fonts through FreeType: one library for the process, a cache of instances keyed by
 * FontKey, and per-instance lazy caches of advances and rendered glyphs. The constructor opens and
 * sizes the face, slanting it when oblique, then fills the metrics, which are estimated from the
 * em when no face opened. advance reads advances_, and load_advance fills it from a rendered glyph
 * or by loading without rendering. glyph() renders and also records the advance. average_width and
 * max_width are derived from advances, so their first calls load many glyphs.
 */
#include "platform/gdi/font_instance.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace gdi {

namespace {

// Initialised once; when init fails the library stays null and every instance takes the
// estimated-metrics path.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined ones.
constexpr unsigned kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

FT_Face as_face(void* p) {
    return static_cast<FT_Face>(p);
}

}  // namespace

unsigned ansi_to_unicode(unsigned char c) {
    // Only 0x80..0x9F differ from Latin-1; every other byte is its own code point.
    if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
    return c;
}

std::shared_ptr<FontInstance> FontInstance::get(const FontKey& key) {
    // Realisations are few (a handful of faces and sizes); a list will do.
    static std::vector<std::shared_ptr<FontInstance>> cache;
    for (const auto& f : cache) {
        if (f->key_ == key) return f;
    }
    // Uses new rather than make_shared because the constructor is private.
    std::shared_ptr<FontInstance> f(new FontInstance(key));
    cache.push_back(f);
    return f;
}

FontInstance::FontInstance(const FontKey& key) : key_(key) {
    advances_.fill(-1);
    FT_Face face = nullptr;
    if (library() && FT_New_Face(library(), key.file.c_str(), 0, &face) == 0) {
        // Both sizes are clamped to at least one pixel (64 units). At 72 dpi, 26.6 points equal
        // pixels, and separate x and y sizes apply the family's horizontal scale.
        if (FT_Set_Char_Size(face, std::max(key.x_em_64, 64), std::max(key.em_64, 64), 72, 72) ==
            0) {
            if (key.oblique) {
                // A 16.16 fixed-point matrix that shears x in proportion to y and leaves y
                // unchanged.
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                FT_Set_Transform(face, &shear, nullptr);
            }
            face_ = face;
        } else {
            // A face that cannot be sized is released, so face_ stays null and ok() is false.
            FT_Done_Face(face);
        }
    }
    compute_metrics();
}

FontInstance::~FontInstance() {
    if (face_) FT_Done_Face(as_face(face_));
}

void FontInstance::compute_metrics() {
    double em = key_.em_64 / 64.0;
    FontMetrics& m = metrics_;
    if (!face_) {
        // Estimates, so that layout computed from them stays sane.
        m.ascent = static_cast<int>(std::lround(em * 0.93));
        m.descent = static_cast<int>(std::lround(em * 0.24));
        m.height = m.ascent + m.descent;
        m.internal_leading = std::max(0, m.height - static_cast<int>(std::lround(em)));
        // Set here so that load_advance, which answers this average for every character when there
        // is no face, has a value.
        average_width_ = std::max(1, static_cast<int>(std::lround(key_.x_em_64 / 64.0 * 0.55)));
        max_width_ = average_width_ * 2;
        return;
    }
    FT_Face face = as_face(face_);
    double units = face->units_per_EM;
    // Scales design units to the em; FreeType gives the descender as a negative number, hence the
    // minus.
    m.ascent = static_cast<int>(std::lround(face->ascender * em / units));
    m.descent = static_cast<int>(std::lround(-face->descender * em / units));
    m.height = m.ascent + m.descent;
    m.internal_leading = std::max(0, m.height - static_cast<int>(std::lround(em)));
    m.external_leading = 0;
}

int FontInstance::average_width() {
    if (average_width_ < 0) {
        // Taken the way dialog base units are: the width of the 52 letters
        // A..Z and a..z, over 26, halved and rounded up at .5.
        int letters = 0;
        for (int c = 'A'; c <= 'Z'; ++c)
            letters += advance(static_cast<unsigned char>(c));
        for (int c = 'a'; c <= 'z'; ++c)
            letters += advance(static_cast<unsigned char>(c));
        // For letters summing 312 pixels: 312 / 26 = 12, then (12 + 1) / 2 = 6.
        average_width_ = (letters / 26 + 1) / 2;
    }
    return average_width_;
}

int FontInstance::max_width() {
    if (max_width_ < 0) {
        max_width_ = 0;
        for (int c = 0x20; c <= 0xFF; ++c)
            max_width_ = std::max(max_width_, advance(static_cast<unsigned char>(c)));
    }
    return max_width_;
}

namespace {

FT_UInt glyph_index(FT_Face face, unsigned char c) {
    // Control characters and the undefined code-page bytes use glyph index 0, as do characters the
    // face lacks.
    unsigned code = c < 0x20 ? 0 : ansi_to_unicode(c);
    return code ? FT_Get_Char_Index(face, code) : 0;
}

}  // namespace

int FontInstance::load_advance(unsigned char c) {
    if (!face_) return average_width_;
    // A glyph that is already rendered supplies its advance without loading again.
    if (glyphs_[c]) return advances_[c] = glyphs_[c]->advance;
    // Loading without rendering gives the same hinted advance.
    FT_Face face = as_face(face_);
    // A failed load caches an advance of 0, so it is not retried.
    if (FT_Load_Glyph(face, glyph_index(face, c), FT_LOAD_TARGET_MONO) != 0)
        return advances_[c] = 0;
    // The advance is in 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel,
    // so 449 becomes 7.
    return advances_[c] = static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

const Glyph& FontInstance::glyph(unsigned char c) {
    std::optional<Glyph>& slot = glyphs_[c];
    if (slot) return *slot;
    // The slot is filled before loading, so a missing face or a failed load caches an empty glyph
    // that is never retried.
    slot.emplace();
    if (!face_) return *slot;
    FT_Face face = as_face(face_);
    if (FT_Load_Glyph(face, glyph_index(face, c), FT_LOAD_TARGET_MONO | FT_LOAD_RENDER) != 0)
        return *slot;
    FT_GlyphSlot g = face->glyph;
    Glyph& out = *slot;
    out.advance = static_cast<int>((g->advance.x + 32) >> 6);
    advances_[c] = out.advance;
    const FT_Bitmap& bm = g->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // ink is row-major, width * height bytes, starting all clear.
    out.ink.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // FreeType's pitch may be negative for bottom-up bitmaps, hence the signed row offset.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < out.width; ++x) {
            // Mono bitmaps pack eight pixels per byte with the most significant bit first; other
            // modes count a pixel as inked at 128 or more.
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                          : row[x] >= 128;
            out.ink[static_cast<std::size_t>(y) * out.width + x] = on ? 1 : 0;
        }
    }
    return out;
}

}  // namespace gdi
