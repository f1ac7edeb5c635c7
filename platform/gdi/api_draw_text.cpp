// DrawText: formatted text in a rectangle.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/printer_output.h"
#include "platform/gdi/text_renderer.h"
#include "win/gdi.h"

int DrawText(HDC hdc, LPCSTR lpszString, int cbString, RECT* lprc, UINT fuFormat) {
    gdi::DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc || !lprc || !lpszString) return 0;
    // A negative count means the string ends at its NUL.
    std::size_t length =
        cbString < 0 ? std::strlen(lpszString) : static_cast<std::size_t>(cbString);
    std::string_view raw(lpszString, length);

    // A printer measures with its driver's metrics; the screen with its fonts.
    const bool printer = dc->printer() != nullptr;
    // The screen font is looked up only when there is no printer; printer DCs take their metrics
    // from the printer font.
    gdi::FontInstance* font = printer ? nullptr : &gdi::selected_font(*dc).instance();
    gdi::FontMetrics m;
    int average_width = 0;
    if (printer) {
        const TEXTMETRIC& tm = gdi::printer_font(*dc).metrics.tm;
        m.height = tm.tmHeight;
        m.external_leading = tm.tmExternalLeading;
        average_width = tm.tmAveCharWidth;
    } else {
        m = font->metrics();
    }
    // DT_EXTERNALLEADING adds the font's external leading to each line's height.
    int line_height = m.height + ((fuFormat & DT_EXTERNALLEADING) ? m.external_leading : 0);

    // DT_TABSTOP keeps the tab size (in average characters) in the high byte.
    gdi::TabStops tabs;
    if (fuFormat & DT_EXPANDTABS) {
        // With DT_TABSTOP and high byte 4, tabs are 4 average characters apart; with an average
        // width of 7 that is 28 pixels. Without DT_TABSTOP, 8 characters are used, and the max
        // calls keep the interval at least 1.
        int chars = (fuFormat & DT_TABSTOP) ? (fuFormat >> 8) & 0xFF : 8;
        if (!printer) average_width = font->average_width();
        tabs.interval = std::max(chars, 1) * std::max(average_width, 1);
    }
    // With DT_TABSTOP, the high byte holds the tab size, so only the low byte is read as flags
    // from here on. DT_EXPANDTABS and DT_TABSTOP themselves were already read above.
    UINT flags = (fuFormat & DT_TABSTOP) ? (fuFormat & 0xFF) : fuFormat;
    gdi::PrefixedText shown;
    if (flags & DT_NOPREFIX) {
        shown.text.assign(raw);
    } else {
        // strip_prefixes also records in `shown.underline` which character to underline; it is
        // used when the lines are drawn.
        shown = gdi::strip_prefixes(raw);
    }

    const bool single = (flags & DT_SINGLELINE) != 0;
    const int width = lprc->right - lprc->left;
    const gdi::TabStops* line_tabs_in = tabs.active() ? &tabs : nullptr;
    std::vector<gdi::TextLine> lines =
        printer ? gdi::break_lines(
                      [&](std::string_view piece) {
                          return gdi::printer_text_width(*dc, piece, line_tabs_in);
                      },
                      shown.text, width, (flags & DT_WORDBREAK) != 0, single)
                : gdi::break_lines(*font, shown.text, width, (flags & DT_WORDBREAK) != 0, single,
                                   line_tabs_in);
    // The height of all lines together; it is answered by every path below.
    const int total = static_cast<int>(lines.size()) * line_height;

    if (flags & DT_CALCRECT) {
        // Several lines keep the width and extend the bottom; one line also
        // sets the right side to the end of its text.
        int widest = 0;
        for (const gdi::TextLine& l : lines)
            widest = std::max(widest, l.width);
        // With one line, or without word breaking, the right edge moves to the end of the widest
        // line. Wrapped lines keep the given width. Either way, the bottom becomes the top plus
        // the total height.
        if (lines.size() <= 1 || !(flags & DT_WORDBREAK)) lprc->right = lprc->left + widest;
        lprc->bottom = lprc->top + total;
        return total;
    }

    int top = lprc->top;
    if (single && (flags & DT_VCENTER)) {
        // Vertical centering applies only with DT_SINGLELINE: a rectangle from 0 to 30 with
        // 16-pixel lines puts the top at 7.
        top = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
    } else if (single && (flags & DT_BOTTOM)) {
        top = lprc->bottom - line_height;
    }

    if (printer) {
        gdi::Rect box = gdi::surface_rect(*dc, *lprc);
        // The abort procedure may delete the DC while the driver draws.
        for (std::size_t i = 0; i < lines.size() && gdi::find_dc(hdc) == dc; ++i) {
            const gdi::TextLine& line = lines[i];
            int x = lprc->left;
            if (flags & DT_CENTER) {
                x = lprc->left + (width - line.width) / 2;
            } else if (flags & DT_RIGHT) {
                x = lprc->right - line.width;
            }
            int y = top + static_cast<int>(i) * line_height;
            gdi::TabStops line_tabs = tabs;
            // Tab stops for a printer line are measured from the line's device x.
            line_tabs.origin = dc->to_device(x, y).x;
            std::string_view text = std::string_view(shown.text)
                                        .substr(static_cast<std::size_t>(line.start),
                                                static_cast<std::size_t>(line.length));
            // Lines are placed by their top whatever the text alignment says.
            UINT align = dc->state().text_align;
            // The program's alignment is restored only if the DC survived the driver call.
            dc->state().text_align = TA_LEFT | TA_TOP;
            gdi::printer_text_out(*dc, x, y, text, nullptr, tabs.active() ? &line_tabs : nullptr,
                                  (flags & DT_NOCLIP) ? nullptr : &box);
            if (gdi::find_dc(hdc) == dc) dc->state().text_align = align;
        }
        return total;
    }

    gdi::Painter painter(*dc);
    // Unless DT_NOCLIP is set, screen drawing is confined to the formatting rectangle.
    if (!(flags & DT_NOCLIP)) painter.restrict(gdi::surface_rect(*dc, *lprc));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const gdi::TextLine& line = lines[i];
        int x = lprc->left;
        if (flags & DT_CENTER) {
            x = lprc->left + (width - line.width) / 2;
        } else if (flags & DT_RIGHT) {
            x = lprc->right - line.width;
        }
        int y = top + static_cast<int>(i) * line_height;
        gdi::Point p = dc->to_surface(x, y);
        gdi::TabStops line_tabs = tabs;
        // On screen, tab stops are measured from the line's surface x.
        line_tabs.origin = p.x;
        gdi::TextRun run;
        run.text = std::string_view(shown.text)
                       .substr(static_cast<std::size_t>(line.start),
                               static_cast<std::size_t>(line.length));
        run.x = p.x;
        run.y = p.y;
        run.tabs = tabs.active() ? &line_tabs : nullptr;
        // Only the line that contains the underlined character carries it, as an index relative to
        // the start of that line.
        if (shown.underline >= line.start && shown.underline < line.start + line.length) {
            run.underline = shown.underline - line.start;
        }
        gdi::draw_text_run(*dc, painter, run);
    }
    return total;
}
