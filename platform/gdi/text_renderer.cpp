/*
 * Draws one text run in the DC's selected font through a Painter, using the DC's colours and
 * background mode, and answers the run's width. All positions are found before anything is
 * painted, so an opaque background goes under the whole run first. Glyphs come next, then the
 * font's underline and strike-out, then the run's mnemonic underline. The width is answered even
 * when the painter is inactive or the font failed, so the same call serves for measuring.
 */
#include "platform/gdi/text_renderer.h"

#include <vector>

#include "platform/gdi/dc_access.h"

namespace gdi {

int draw_text_run(DeviceContext& dc, Painter& painter, const TextRun& run) {
    Font& font = selected_font(dc);
    FontInstance& inst = font.instance();
    const FontMetrics& m = inst.metrics();
    // Place every character first, so the background goes under all of them.
    std::vector<int> xs;
    // One extra slot holds the run's end, so xs[i + 1] is the right edge of character i.
    xs.reserve(run.text.size() + 1);
    int x = run.x;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        xs.push_back(x);
        auto c = static_cast<unsigned char>(run.text[i]);
        if (run.dx) {
            x += run.dx[i];
        } else if (c == '\t' && run.tabs && run.tabs->active()) {
            int n = run.tabs->next(x);
            x = n > x ? n : x + inst.advance(' ');
        } else {
            x += inst.advance(c);
        }
    }
    xs.push_back(x);
    int width = x - run.x;
    if (!painter.active()) return width;
    const DcState& s = dc.state();
    if (s.bk_mode == OPAQUE) {
        // The background spans the full cell height below run.y.
        painter.fill(Rect{run.x, run.y, x, run.y + m.height}, to_xrgb(s.bk_color));
    }
    // With a failed font only the background is painted.
    if (!inst.ok()) return width;
    std::uint32_t color = to_xrgb(s.text_color);
    int baseline = run.y + m.ascent;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        auto c = static_cast<unsigned char>(run.text[i]);
        // Tabs take up space but draw no glyph.
        if (c == '\t' && run.tabs && run.tabs->active()) continue;
        painter.glyph(inst.glyph(c), xs[i], baseline, color);
    }
    // Lines one pixel thick: underline just below the baseline, strike-out
    // through the middle of the lower-case letters.
    int under_y = baseline + (m.descent > 1 ? 1 : 0);
    const LOGFONT& lf = font.log();
    if (lf.lfUnderline) painter.fill(Rect{run.x, under_y, x, under_y + 1}, color);
    if (lf.lfStrikeOut) {
        // E.g. ascent 10 puts the strike-out 3 rows above the baseline.
        int strike_y = baseline - m.ascent * 3 / 10;
        painter.fill(Rect{run.x, strike_y, x, strike_y + 1}, color);
    }
    // An out-of-range mnemonic index draws nothing; a valid one underlines just that character's
    // advance.
    if (run.underline >= 0 && run.underline < static_cast<int>(run.text.size())) {
        int i = run.underline;
        painter.fill(Rect{xs[i], under_y, xs[i + 1], under_y + 1}, color);
    }
    return width;
}

}  // namespace gdi
