#include "platform/gdi/font.h"

#include <cmath>
#include <cstring>

namespace gdi {

namespace {

// Every DejaVu face has ascender 1901 and descender 483 on a 2048 em, so a
// cell (ascent + descent) is this many ems high.
constexpr double kCellPerEm = (1901.0 + 483.0) / 2048.0;
// A request for height 0 gets a 12-pixel em.
constexpr int kDefaultEm = 12;

// Answers the em for a cell `cell` pixels high: a whole number of pixels when
// one gives exactly that cell (whole-pixel ems hint best), else the exact ratio.
double em_for_cell(int cell) {
    double exact = cell / kCellPerEm;
    for (double em : {std::round(exact), std::floor(exact), std::ceil(exact)}) {
        int ascent = static_cast<int>(std::lround(em * 1901.0 / 2048.0));
        int descent = static_cast<int>(std::lround(em * 483.0 / 2048.0));
        if (em >= 1 && ascent + descent == cell) return em;
    }
    return std::max(exact, 1.0);
}

}  // namespace

Font::Font(const LOGFONT& log) : Object(ObjectKind::Font), log_(log) {
    log_.lfFaceName[LF_FACESIZE - 1] = '\0';
    family_ = &find_family(log_.lfFaceName, log_.lfPitchAndFamily);
    bool bold = log_.lfWeight >= FW_SEMIBOLD;
    file_ = font_directory() + "/" + (bold ? family_->bold : family_->regular);
}

FontKey Font::base_key() const {
    FontKey key;
    key.file = file_;
    key.oblique = log_.lfItalic != 0;
    int h = std::abs(log_.lfHeight);
    double em = log_.lfHeight < 0 ? h : log_.lfHeight > 0 ? em_for_cell(h) : kDefaultEm;
    key.em_64 = static_cast<int>(std::lround(std::max(em, 1.0) * 64));
    key.x_em_64 = static_cast<int>(std::lround(key.em_64 * family_->x_scale));
    return key;
}

FontInstance& Font::instance() {
    if (instance_) return *instance_;
    FontKey key = base_key();
    instance_ = FontInstance::get(key);
    // A requested average width rescales the outlines horizontally; hinting
    // rounds advances, so settle in two steps.
    for (int step = 0; step < 2 && log_.lfWidth > 0 && instance_->ok(); ++step) {
        int got = instance_->average_width();
        if (got == log_.lfWidth || got <= 0) break;
        key.x_em_64 = static_cast<int>(std::lround(key.x_em_64 * double(log_.lfWidth) / got));
        instance_ = FontInstance::get(key);
    }
    return *instance_;
}

TEXTMETRIC Font::text_metrics() {
    const FontMetrics& m = instance().metrics();
    TEXTMETRIC tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internal_leading;
    tm.tmExternalLeading = m.external_leading;
    tm.tmAveCharWidth = instance().average_width();
    tm.tmMaxCharWidth = instance().max_width();
    tm.tmWeight = log_.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = log_.lfItalic ? 1 : 0;
    tm.tmUnderlined = log_.lfUnderline ? 1 : 0;
    tm.tmStruckOut = log_.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    // The low bit set means variable pitch.
    tm.tmPitchAndFamily =
        static_cast<BYTE>((family_->fixed_pitch ? 0 : TMPF_FIXED_PITCH) | family_->family_bits);
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    return tm;
}

}  // namespace gdi
