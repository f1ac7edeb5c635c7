#include "drivers/render/print_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "drivers/render/ansi_text.h"

namespace print_render {

namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

FT_Face as_face(void* p) {
    return static_cast<FT_Face>(p);
}

int to_64(double units) {
    return std::max(64, static_cast<int>(std::lround(units * 64)));
}

std::mutex& cache_lock() {
    static std::mutex m;
    return m;
}

}  // namespace

std::shared_ptr<PrintFont> PrintFont::get(const FontSpec& font_spec) {
    // A document uses a handful of faces and sizes; a short list will do.
    static std::vector<std::shared_ptr<PrintFont>> cache;
    std::lock_guard<std::mutex> hold(cache_lock());
    for (const auto& f : cache) {
        if (f->spec_ == font_spec) return f;
    }
    std::shared_ptr<PrintFont> f(new PrintFont(font_spec));
    if (cache.size() >= 32) cache.erase(cache.begin());
    cache.push_back(f);
    return f;
}

PrintFont::PrintFont(const FontSpec& font_spec) : spec_(font_spec) {
    advances_.fill(-1);
    FT_Face face = nullptr;
    if (library() && FT_New_Face(library(), font_spec.file.c_str(), 0, &face) == 0) {
        // The screen sets the same sizes at 72 dpi: one unit, one point.
        if (FT_Set_Char_Size(face, to_64(font_spec.x_em), to_64(font_spec.em), 72, 72) == 0) {
            face_ = face;
        } else {
            FT_Done_Face(face);
        }
    }
    if (face_) {
        double units = as_face(face_)->units_per_EM;
        ascent_ = static_cast<int>(std::lround(as_face(face_)->ascender * font_spec.em / units));
        descent_ = static_cast<int>(std::lround(-as_face(face_)->descender * font_spec.em / units));
    } else {
        ascent_ = static_cast<int>(std::lround(font_spec.em * 0.93));
        descent_ = static_cast<int>(std::lround(font_spec.em * 0.24));
    }
}

PrintFont::~PrintFont() {
    if (cairo_face_) cairo_font_face_destroy(cairo_face_);
    if (face_) FT_Done_Face(as_face(face_));
}

unsigned PrintFont::glyph_index(unsigned char c) const {
    if (!face_ || c < 0x20) return 0;
    unsigned code = ansi_code_point(c);
    return code ? FT_Get_Char_Index(as_face(face_), code) : 0;
}

int PrintFont::advance(unsigned char c) {
    int& slot = advances_[c];
    if (slot >= 0) return slot;
    slot = std::max(1, static_cast<int>(std::lround(spec_.x_em * 0.55)));
    if (!face_) return slot;
    // Loaded as the screen loads it for its monochrome rendering: the
    // hinted advance, rounded to a whole unit.
    if (FT_Load_Glyph(as_face(face_), glyph_index(c), FT_LOAD_TARGET_MONO) == 0) {
        slot = static_cast<int>((as_face(face_)->glyph->advance.x + 32) >> 6);
    }
    return slot;
}

int PrintFont::measure(std::string_view text) {
    int width = 0;
    for (char ch : text)
        width += advance(static_cast<unsigned char>(ch));
    return width;
}

double PrintFont::drawn_x_em() {
    if (drawn_x_em_ > 0) return drawn_x_em_;
    drawn_x_em_ = spec_.x_em;
    if (!face_ || !FT_IS_FIXED_WIDTH(as_face(face_))) return drawn_x_em_;
    FT_Face face = as_face(face_);
    if (FT_Load_Glyph(face, glyph_index('M'), FT_LOAD_NO_SCALE) != 0) return drawn_x_em_;
    double design = face->glyph->advance.x * spec_.x_em / face->units_per_EM;
    if (design > 0) drawn_x_em_ = spec_.x_em * advance('M') / design;
    return drawn_x_em_;
}

cairo_font_face_t* PrintFont::cairo_face() {
    if (!face_) return nullptr;
    if (cairo_face_) return cairo_face_;
    // cairo sizes the face it draws with, so it gets a face of its own; the
    // face is closed when cairo lets go of it, which may be after this font.
    FT_Face face = nullptr;
    if (FT_New_Face(library(), spec_.file.c_str(), 0, &face) != 0) return nullptr;
    // Outlines as designed, unhinted: the positions come from advance().
    cairo_face_ = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    static const cairo_user_data_key_t key{};
    if (cairo_font_face_set_user_data(cairo_face_, &key, face, [](void* p) {
            FT_Done_Face(static_cast<FT_Face>(p));
        }) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairo_face_);
        cairo_face_ = nullptr;
        FT_Done_Face(face);
    }
    return cairo_face_;
}

}  // namespace print_render
