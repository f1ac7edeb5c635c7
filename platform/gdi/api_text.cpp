// Text output and measurement: TextOut, ExtTextOut, TabbedTextOut and the
// extent and metric queries.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/printer_output.h"
#include "platform/gdi/text_renderer.h"
#include "win/gdi.h"

using gdi::DeviceContext;

namespace {

// A null pointer or a count of zero or less gives an empty view. Otherwise exactly n bytes are
// viewed, with no search for a terminator, so ("abc", 2) gives "ab".
std::string_view text_of(LPCSTR s, int n) {
    if (!s || n <= 0) return {};
    return {s, static_cast<std::size_t>(n)};
}

// The width is clamped to 0..65535 for the low word, so 70000 becomes 0xFFFF and -5 becomes 0. The
// height is only truncated to a WORD and goes in the high word.
DWORD pack_extent(int cx, int cy) {
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(std::clamp(cx, 0, 0xFFFF)), static_cast<WORD>(cy)));
}

// Builds tab stops for the tabbed functions: none given means every eight
// average characters, one means every that many pixels, more are positions.
gdi::TabStops tab_stops(int average_width, int count, const int* positions, int origin) {
    gdi::TabStops tabs;
    tabs.origin = origin;
    // The average width is floored at 1, so a zero-width font still tabs every 8 pixels.
    if (count <= 0 || !positions) {
        tabs.interval = 8 * std::max(average_width, 1);
    } else if (count == 1) {
        // A single value is taken as an absolute interval of at least 1, so -40 and 40 both mean
        // every 40 pixels.
        tabs.interval = std::max(std::abs(positions[0]), 1);
    } else {
        // Absolute values are sorted, so the caller's order and signs do not matter.
        for (int i = 0; i < count; ++i)
            tabs.stops.push_back(std::abs(positions[i]));
        std::sort(tabs.stops.begin(), tabs.stops.end());
    }
    return tabs;
}

// Draws a run at logical (x, y) following the DC's text alignment; answers
// the width drawn.
int aligned_out(DeviceContext& dc, gdi::Painter& painter, int x, int y, std::string_view text,
                const int* dx, const gdi::TabStops* tabs) {
    gdi::FontInstance& font = gdi::selected_font(dc).instance();
    UINT align = dc.state().text_align;
    bool update_cp = (align & TA_UPDATECP) != 0;
    // With TA_UPDATECP the caller's x and y are ignored and the text starts at the DC's current
    // position.
    if (update_cp) {
        x = dc.state().position.x;
        y = dc.state().position.y;
    }
    int width = 0;
    if (dx) {
        // Explicit advances decide the width, so dx must hold one entry per byte of text.
        for (std::size_t i = 0; i < text.size(); ++i)
            width += dx[i];
    } else {
        gdi::TabStops rel;
        if (tabs) {
            rel = *tabs;
            // The tab origin is made relative to the anchor point's surface x, so text_width
            // measures the tab stops from where this run is anchored.
            rel.origin -= dc.to_surface(x, y).x;
        }
        width = gdi::text_width(font, text, tabs ? &rel : nullptr);
    }
    int left = x;
    // TA_CENTER covers both horizontal bits, so the masked value picks one of the three cases. For
    // a width of 40 at x = 100, centring gives left = 80 and right alignment gives 60.
    if ((align & TA_CENTER) == TA_CENTER) {
        left = x - width / 2;
    } else if ((align & TA_CENTER) == TA_RIGHT) {
        left = x - width;
    }
    int top = y;
    // Baseline alignment lifts the top by the ascent and bottom alignment by the full height; top
    // alignment uses y as given.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        top = y - font.metrics().ascent;
    } else if ((align & TA_BASELINE) == TA_BOTTOM) {
        top = y - font.metrics().height;
    }
    gdi::Point p = dc.to_surface(left, top);
    gdi::TextRun run;
    run.text = text;
    run.x = p.x;
    run.y = p.y;
    run.dx = dx;
    run.tabs = tabs;
    gdi::draw_text_run(dc, painter, run);
    // The current position moves past the text for left alignment and back by its width for right.
    // Centred text leaves it where it was.
    if (update_cp && (align & TA_CENTER) == TA_LEFT) dc.state().position.x = x + width;
    if (update_cp && (align & TA_CENTER) == TA_RIGHT) dc.state().position.x = x - width;
    return width;
}

}  // namespace

BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString) {
    DeviceContext* dc = gdi::find_dc(hdc);
    // A negative count fails, and so does a null string with a positive count. A null string with
    // count zero succeeds and draws an empty run.
    if (!dc || cbString < 0 || (!lpszString && cbString > 0)) return FALSE;
    // Printer DCs go to the printer path and never build a Painter.
    if (dc->printer()) {
        gdi::printer_text_out(*dc, nXStart, nYStart, text_of(lpszString, cbString), nullptr,
                              nullptr);
        return TRUE;
    }
    gdi::Painter painter(*dc);
    aligned_out(*dc, painter, nXStart, nYStart, text_of(lpszString, cbString), nullptr, nullptr);
    return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT fuOptions, const RECT* lprc, LPCSTR lpszString,
                UINT cbCount, const int* lpDx) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc || (!lpszString && cbCount > 0)) return FALSE;
    if (dc->printer()) {
        // box stays default-built without lprc. It is only handed on when clipping, which needs
        // lprc anyway.
        gdi::Rect box;
        if (lprc) {
            box = gdi::surface_rect(*dc, *lprc);
            if (fuOptions & ETO_OPAQUE) {
                // The opaque fill uses the DC's background colour as a solid brush.
                gdi::printer_fill(*dc, box, LOGBRUSH{BS_SOLID, dc->state().bk_color, 0});
                // The abort procedure may delete the DC while the driver draws.
                if (gdi::find_dc(hdc) != dc) return TRUE;
            }
        }
        bool clipped = lprc && (fuOptions & ETO_CLIPPED);
        gdi::printer_text_out(*dc, x, y, text_of(lpszString, static_cast<int>(cbCount)), lpDx,
                              nullptr, clipped ? &box : nullptr);
        return TRUE;
    }
    gdi::Painter painter(*dc);
    if (lprc) {
        gdi::Rect r = gdi::surface_rect(*dc, *lprc);
        // The fill runs before restrict, and the restriction binds only this call's Painter, so
        // later drawing on the DC is not clipped.
        if (fuOptions & ETO_OPAQUE) painter.fill(r, gdi::to_xrgb(dc->state().bk_color));
        if (fuOptions & ETO_CLIPPED) painter.restrict(r);
    }
    aligned_out(*dc, painter, x, y, text_of(lpszString, static_cast<int>(cbCount)), lpDx, nullptr);
    return TRUE;
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR lpszString, int cbString, int cTabStops,
                   const int* lpnTabStopPositions, int nTabOrigin) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc || cbString < 0 || (!lpszString && cbString > 0)) return 0;
    if (dc->printer()) {
        // Printers take the tab origin in device units and screens in surface units. The result
        // packs the width in the low word and the font height in the high word.
        const TEXTMETRIC tm = gdi::printer_font(*dc).metrics.tm;
        gdi::TabStops tabs = tab_stops(tm.tmAveCharWidth, cTabStops, lpnTabStopPositions,
                                       dc->to_device(nTabOrigin, 0).x);
        int width = gdi::printer_text_out(*dc, x, y, text_of(lpszString, cbString), nullptr, &tabs);
        return static_cast<LONG>(pack_extent(width, tm.tmHeight));
    }
    gdi::FontInstance& font = gdi::selected_font(*dc).instance();
    gdi::TabStops tabs = tab_stops(font.average_width(), cTabStops, lpnTabStopPositions,
                                   dc->to_surface(nTabOrigin, 0).x);
    gdi::Painter painter(*dc);
    int width = aligned_out(*dc, painter, x, y, text_of(lpszString, cbString), nullptr, &tabs);
    return static_cast<LONG>(pack_extent(width, font.metrics().height));
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR lpszString, int cbString, int cTabStops,
                          const int* lpnTabStopPositions) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc || cbString < 0 || (!lpszString && cbString > 0)) return 0;
    if (dc->printer()) {
        const TEXTMETRIC& tm = gdi::printer_font(*dc).metrics.tm;
        // Measuring places tab stops from origin 0, as if the text began at x = 0.
        gdi::TabStops tabs = tab_stops(tm.tmAveCharWidth, cTabStops, lpnTabStopPositions, 0);
        int width = gdi::printer_text_width(*dc, text_of(lpszString, cbString), &tabs);
        return pack_extent(width, tm.tmHeight);
    }
    gdi::FontInstance& font = gdi::selected_font(*dc).instance();
    gdi::TabStops tabs = tab_stops(font.average_width(), cTabStops, lpnTabStopPositions, 0);
    int width = gdi::text_width(font, text_of(lpszString, cbString), &tabs);
    return pack_extent(width, font.metrics().height);
}

DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString) {
    SIZE size{};
    // Failure answers 0. A successful empty string still carries the font height in the high word.
    if (!GetTextExtentPoint(hdc, lpszString, cbString, &size)) return 0;
    return pack_extent(size.cx, size.cy);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR lpszString, int cbString, SIZE* lpSize) {
    DeviceContext* dc = gdi::find_dc(hdc);
    // On failure *lpSize is left untouched.
    if (!dc || !lpSize || cbString < 0 || (!lpszString && cbString > 0)) return FALSE;
    if (dc->printer()) {
        lpSize->cx = gdi::printer_text_width(*dc, text_of(lpszString, cbString));
        lpSize->cy = gdi::printer_font(*dc).metrics.tm.tmHeight;
        return TRUE;
    }
    gdi::FontInstance& font = gdi::selected_font(*dc).instance();
    lpSize->cx = gdi::text_width(font, text_of(lpszString, cbString));
    lpSize->cy = font.metrics().height;
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* lptm) {
    DeviceContext* dc = gdi::find_dc(hdc);
    if (!dc || !lptm) return FALSE;
    if (dc->printer()) {
        *lptm = gdi::printer_font(*dc).metrics.tm;
        return TRUE;
    }
    *lptm = gdi::selected_font(*dc).text_metrics();
    return TRUE;
}

int GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace) {
    DeviceContext* dc = gdi::find_dc(hdc);
    // The buffer needs room for at least the terminator.
    if (!dc || !lpszFace || cbBuffer <= 0) return 0;
    const std::string& face = gdi::selected_font(*dc).family().face;
    // At most cbBuffer-1 bytes are copied and the result is always terminated. A six-letter face
    // in a 4-byte buffer gives its first three letters and answers 3, the count without the
    // terminator.
    int n = std::min(static_cast<int>(face.size()), cbBuffer - 1);
    std::memcpy(lpszFace, face.data(), static_cast<std::size_t>(n));
    lpszFace[n] = '\0';
    return n;
}
