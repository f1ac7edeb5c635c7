/*
 * Turns text, line, fill and rectangle requests on a printer DC into calls on the DC's printer
 * device, in device units. Each drawing function starts from the DC's effective clip, narrows it
 * to the figure, and hands that region to the driver along with the figure. Text goes through
 * printer_font, then advances, then the alignment, then the driver's text call. printer_text_width
 * uses the same printer_font and advances steps, so a measured width matches a drawn one for the
 * same tab start. Colours reach the driver with their top byte cleared.
 */
#include "platform/gdi/printer_output.h"

#include <string>
#include <vector>

#include "platform/gdi/dc_access.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/stock_objects.h"

namespace gdi {

namespace {

// The DC's clip in device units (a printer DC's origin is the page's corner).
Region device_clip(const DeviceContext& dc) {
    return dc.effective_clip();
}

// Answers whether `font` is the DC's default font (the system font, or what
// the DC falls back to when its font was deleted).
bool is_default_font(const Font& font) {
    // Both stock handles are checked, and the match is by address, not by equal LOGFONT fields,
    // since the two indexes are made as separate objects.
    for (int stock : {SYSTEM_FONT, DEVICE_DEFAULT_FONT}) {
        const Object* o = ObjectTable::instance().find(stock_object(stock));
        if (o == &font) return true;
    }
    return false;
}

// Places each character: its advance, tabs expanded (device units).
std::vector<int> advances(const KYPRINTFONTMETRICS& m, std::string_view text, const int* dx,
                          const TabStops* tabs, int start_x) {
    // One advance per byte of text. When `dx` is given it wins over tabs and font widths, so a tab
    // then advances by its dx entry.
    std::vector<int> out(text.size());
    int x = start_x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        int a;
        if (dx) {
            a = dx[i];
        } else if (c == '\t' && tabs && tabs->active()) {
            int n = tabs->next(x);
            // A tab with no stop right of x falls back to a space's width, so it never has zero
            // advance; e.g. x 100 with next stop 160 gives 60.
            a = n > x ? n - x : m.anWidths[0x20];
        } else {
            a = m.anWidths[c];
        }
        out[i] = a;
        // The running x is what the next tab measures from, so tabs are placed relative to earlier
        // characters.
        x += a;
    }
    return out;
}

KYPRINTPEN pen_of(const Pen& pen) {
    // The pen width given to the driver is the x of lopnWidth; the colour keeps its low 24 bits.
    return KYPRINTPEN{pen.log().lopnStyle, pen.log().lopnWidth.x, pen.log().lopnColor & 0xFFFFFF};
}

KYPRINTBRUSH brush_of(const LOGBRUSH& log) {
    return KYPRINTBRUSH{log.lbStyle, log.lbColor & 0xFFFFFF, log.lbHatch};
}

}  // namespace

const PrinterDevice::DeviceFont& printer_font(DeviceContext& dc) {
    Font& font = selected_font(dc);
    LOGFONT log = font.log();
    // A zero height asks for a device size, and the default font always gets the computed height,
    // e.g. nLogPixelsY 300 gives (3600 + 36) / 72 = 50; the + 36 rounds to the nearest unit.
    if (is_default_font(font) || log.lfHeight == 0) {
        // 12 points: the cell the screen's system font has at 96 dpi.
        log.lfHeight = (12 * dc.printer()->caps().nLogPixelsY + 36) / 72;
        // The default font also drops its width, so width follows the new height; a zero-height
        // font keeps its own width.
        if (is_default_font(font)) log.lfWidth = 0;
    }
    return dc.printer()->font(log);
}

int printer_text_width(DeviceContext& dc, std::string_view text, const TabStops* tabs,
                       int start_x) {
    const KYPRINTFONTMETRICS& m = printer_font(dc).metrics;
    int width = 0;
    // No dx is passed, so this is the width printer_text_out answers with dx null and the same tab
    // start.
    for (int a : advances(m, text, nullptr, tabs, start_x))
        width += a;
    return width;
}

int printer_text_out(DeviceContext& dc, int x, int y, std::string_view text, const int* dx,
                     const TabStops* tabs, const Rect* restrict) {
    const PrinterDevice::DeviceFont& font = printer_font(dc);
    const TEXTMETRIC& tm = font.metrics.tm;
    UINT align = dc.state().text_align;
    bool update_cp = (align & TA_UPDATECP) != 0;
    // With TA_UPDATECP the passed coordinates are ignored and drawing starts at the DC's current
    // position.
    if (update_cp) {
        x = dc.state().position.x;
        y = dc.state().position.y;
    }
    Point at = dc.to_device(x, y);
    // Advances are built from the device x, so tab stops are taken in device units with the origin
    // included.
    std::vector<int> adv = advances(font.metrics, text, dx, tabs, at.x);
    int width = 0;
    for (int a : adv)
        width += a;
    int left = at.x;
    // TA_CENTER's bits include TA_RIGHT's, so the masked value tells centre, right and left apart;
    // e.g. width 90 centred at 300 starts at 255.
    if ((align & TA_CENTER) == TA_CENTER) {
        left -= width / 2;
    } else if ((align & TA_CENTER) == TA_RIGHT) {
        left -= width;
    }
    int top = at.y;
    // TA_BASELINE's bits include TA_BOTTOM's; top becomes the cell's top, raised by the ascent for
    // baseline and by the full height for bottom.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        top -= tm.tmAscent;
    } else if ((align & TA_BASELINE) == TA_BOTTOM) {
        top -= tm.tmHeight;
    }
    // Centred text leaves the current position unchanged.
    if (update_cp && (align & TA_CENTER) == TA_LEFT) dc.state().position.x = x + width;
    if (update_cp && (align & TA_CENTER) == TA_RIGHT) dc.state().position.x = x - width;

    Region clip = device_clip(dc);
    if (restrict) clip.intersect(*restrict);
    // Clipping to the text cell lets text wholly outside the clip skip the driver call.
    clip.intersect(Rect{left, top, left + width, top + tm.tmHeight});
    // Empty or invisible text still answers the width, so the result does not depend on what was
    // shown.
    if (text.empty() || clip.empty()) return width;
    // `text` points into `shown` afterwards, so `shown` has to live until the driver call.
    std::string shown;
    if (tabs && tabs->active() && text.find('\t') != std::string_view::npos) {
        // Tabs are spaces at the driver: their advance already holds the stop.
        shown.assign(text);
        for (char& c : shown) {
            if (c == '\t') c = ' ';
        }
        text = shown;
    }
    const DcState& s = dc.state();
    // Transparent mode sends KY_PRINT_NO_BACKGROUND in place of a colour.
    COLORREF back = s.bk_mode == OPAQUE ? (s.bk_color & 0xFFFFFF) : KY_PRINT_NO_BACKGROUND;
    // The tab-expanded advances go along, so each character lands where the width counted it.
    dc.printer()->text(left, top, font, text, adv.data(), s.text_color & 0xFFFFFF, back, clip);
    return width;
}

void printer_fill(DeviceContext& dc, const Rect& r, const LOGBRUSH& brush) {
    KYPRINTBRUSH b = brush_of(brush);
    Region clip = device_clip(dc);
    clip.intersect(r);
    // A fill is a driver rectangle with no pen, clipped to `r` inside the DC's clip.
    dc.printer()->rectangle(r, nullptr, &b, clip);
}

void printer_line(DeviceContext& dc, Point a, Point b) {
    Pen& pen = selected_pen(dc);
    // A null pen draws nothing, so no clip is built.
    if (pen.null()) return;
    Region clip = device_clip(dc);
    // A line wholly outside the clip reaches nothing.
    Rect cb = clip.bounds();
    int reach = std::max(pen.width(), 1);
    Rect span = Rect{a.x, a.y, b.x, b.y}.normalized();
    // The line's box is widened by the pen width (at least 1) each way, plus one more right and
    // down; e.g. (10,10) to (50,10) with width 3 spans 7,7 to 54,14.
    span = {span.left - reach, span.top - reach, span.right + reach + 1, span.bottom + reach + 1};
    if (span.intersect(cb).empty()) return;
    // The driver gets the whole clip, not the widened span.
    dc.printer()->line(a, b, pen_of(pen), clip);
}

void printer_rectangle(DeviceContext& dc, const Rect& r) {
    Pen& pen = selected_pen(dc);
    KYPRINTPEN p = pen_of(pen);
    KYPRINTBRUSH b = brush_of(selected_brush(dc).log());
    // Without an outline the figure is one unit smaller each way, as on the screen.
    Rect box = pen.null() ? Rect{r.left, r.top, r.right - 1, r.bottom - 1} : r;
    Region clip = device_clip(dc);
    clip.intersect(box);
    // The brush is always passed, BS_NULL ones included; only the outline depends on the pen.
    dc.printer()->rectangle(box, pen.null() ? nullptr : &p, &b, clip);
}

}  // namespace gdi
