#include "drivers/common/print_device.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drivers/render/font_request.h"

namespace print_driver {

namespace {

constexpr int kDpi = 300;
// The query-abort callback is called after this many bytes written.
constexpr std::size_t kAbortEvery = 64 * 1024;

PrintDevice* as_device(KYPDEVICE p) {
    return static_cast<PrintDevice*>(p);
}

// A driver stays mapped once loaded, even after its last FreeLibrary: cairo
// keeps the faces it drew with in caches of its own (shared by the process)
// and lets go of them later, and FreeType's memory behind them must stay
// valid until then.
[[maybe_unused]] const bool g_pinned = [] {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&as_device), &self) || !self.dli_fname) return false;
    return dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}();

const DriverInfo* g_info = nullptr;
DestinationMaker g_make = nullptr;

// The destination's output, asking the job's abort procedure now and then
// whether to go on.
class WatchedOutput : public print_render::Output {
public:
    WatchedOutput(print_render::Output& inner, PrintDevice& device)
        : inner_(inner), device_(device) {}
    bool write(const unsigned char* data, std::size_t size) override {
        if (aborted_ || error()) return false;
        if (!inner_.write(data, size)) {
            fail(inner_.error());
            return false;
        }
        since_asked_ += size;
        if (since_asked_ >= kAbortEvery) {
            since_asked_ = 0;
            if (device_.query_abort && !device_.query_abort(device_.abort_context, 0)) {
                aborted_ = true;
                return false;
            }
        }
        return true;
    }
    bool aborted() const { return aborted_; }

private:
    print_render::Output& inner_;
    PrintDevice& device_;
    std::size_t since_asked_ = 0;
    bool aborted_ = false;
};

print_render::FontSpec spec_for(const KYPRINTFONT* font) {
    if (font->nEm64 > 0 && font->nXEm64 > 0 && font->lpszFontFile) {
        // The size the GDI realises the font at.
        return {font->lpszFontFile, font->nEm64 / 64.0, font->nXEm64 / 64.0,
                font->lf.lfItalic != 0};
    }
    print_render::FontRequest request;
    request.height = font->lf.lfHeight;
    request.width = font->lf.lfWidth;
    request.italic = font->lf.lfItalic != 0;
    request.face = font->lpszFace ? font->lpszFace : "";
    request.file = font->lpszFontFile ? font->lpszFontFile : "";
    request.default_em = kDpi / 6;
    return print_render::font_for(request);
}

// The answer for the document's state after a step.
int answer(PrintDevice& d, print_render::Outcome outcome) {
    auto* watched = static_cast<WatchedOutput*>(d.counted.get());
    if (watched && watched->aborted()) return SP_APPABORT;
    switch (outcome) {
        case print_render::Outcome::kOk:
            return 1;
        case print_render::Outcome::kOutOfDisk:
            return SP_OUTOFDISK;
        default:
            return SP_ERROR;
    }
}

// Whether drawing within `area` must be clipped: not when one rectangle of
// the clip holds it whole or covers the page (the page's edges clip anyway),
// which is most drawing.
bool needs_clip(const PrintDevice& d, const KYPRINTCLIP* clip, const RECT& area) {
    if (!clip) return false;
    for (int i = 0; i < clip->nRects; ++i) {
        const RECT& r = clip->lpRects[i];
        if (r.left <= 0 && r.top <= 0 && r.right >= d.document->width() &&
            r.bottom >= d.document->height()) {
            return false;
        }
        if (r.left <= area.left && r.top <= area.top && area.right <= r.right &&
            area.bottom <= r.bottom) {
            return false;
        }
    }
    return true;
}

// Clips the drawing that follows to `clip` when `area` is not wholly inside
// it; answers whether it did (pop_clip then undoes it).
bool push_clip(PrintDevice& d, const KYPRINTCLIP* clip, const RECT& area) {
    if (!needs_clip(d, clip, area)) return false;
    std::vector<print_render::Box> boxes;
    for (int i = 0; i < clip->nRects; ++i) {
        const RECT& r = clip->lpRects[i];
        boxes.push_back({r.left, r.top, r.right, r.bottom});
    }
    d.document->push_clip(boxes);
    return true;
}

void pop_clip(PrintDevice& d, bool pushed) {
    if (pushed) d.document->pop_clip();
}

int WINAPI open(const KYPRINTEROPEN* open, KYPRINTERCAPS* caps, KYPDEVICE* out) {
    if (!open || !caps || !out) return SP_ERROR;
    auto d = std::make_unique<PrintDevice>();
    d->device = open->lpszDevice ? open->lpszDevice : "";
    d->port = open->lpszPort ? open->lpszPort : "";
    d->driver = open->hDriver;
    d->info_only = open->fInfoOnly != 0;
    d->query_abort = open->lpfnQueryAbort;
    d->abort_context = open->lpAbortContext;
    d->settings = read_defaults(*g_info, d->device, nullptr);
    merge(*g_info, d->device, open->lpDevMode, d->settings);
    if (!d->info_only) {
        d->destination = g_make(*d);
        if (!d->destination) return SP_ERROR;
    }
    print_render::PageSize page = print_render::page_size(d->settings.paper, d->settings.landscape);
    int width = static_cast<int>(std::lround(page.width_pt * kDpi / 72.0));
    int height = static_cast<int>(std::lround(page.height_pt * kDpi / 72.0));
    caps->cxPage = caps->cxPhysPage = width;
    caps->cyPage = caps->cyPhysPage = height;
    caps->nLogPixelsX = caps->nLogPixelsY = kDpi;
    caps->xPrintOffset = caps->yPrintOffset = 0;
    caps->nTechnology = DT_RASPRINTER;
    caps->nRasterCaps = RC_BANDING | RC_BIGFONT;
    caps->nBitsPixel = 1;
    caps->nNumColors = 2;
    *out = d.release();
    return 1;
}

int WINAPI measure_font(KYPDEVICE, const KYPRINTFONT* font, KYPRINTFONTMETRICS* metrics) {
    if (!font || !metrics) return SP_ERROR;
    print_render::FontSpec font_spec = spec_for(font);
    auto f = print_render::PrintFont::get(font_spec);
    TEXTMETRIC& tm = metrics->tm;
    tm = TEXTMETRIC{};
    tm.tmAscent = f->ascent();
    tm.tmDescent = f->descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int>(std::lround(font_spec.em)));
    tm.tmAveCharWidth = print_render::average_width(*f);
    int widest = 0;
    for (int c = 0; c < 256; ++c) {
        metrics->anWidths[c] = f->advance(static_cast<unsigned char>(c));
        if (c >= 0x20) widest = std::max(widest, metrics->anWidths[c]);
    }
    tm.tmMaxCharWidth = widest;
    tm.tmWeight = font->lf.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = font->lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = font->lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font->lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    // The GDI names one of its families; only the fixed ones keep their width.
    bool fixed = font->lpszFace && print_render::family_x_scale(font->lpszFace) == 1.0;
    // The low bit set means variable pitch.
    tm.tmPitchAndFamily =
        static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | (font->lf.lfPitchAndFamily & 0xF0));
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = kDpi;
    tm.tmDigitizedAspectY = kDpi;
    return 1;
}

int WINAPI start_doc(KYPDEVICE p, LPCSTR name) {
    PrintDevice& d = *as_device(p);
    if (d.info_only || !d.destination || d.document) return SP_ERROR;
    int error = SP_ERROR;
    print_render::Output* out = d.destination->begin(name ? name : "", &error);
    if (!out) return error < 0 ? error : SP_ERROR;
    d.counted = std::make_unique<WatchedOutput>(*out, d);
    d.document = std::make_unique<print_render::PdfDocument>(
        *d.counted, name ? name : "",
        print_render::page_size(d.settings.paper, d.settings.landscape), kDpi);
    return 1;
}

int WINAPI text(KYPDEVICE p, int x, int y, const KYPRINTFONT* font, LPCSTR text, int count,
                const int* dx, COLORREF colour, COLORREF back, const KYPRINTCLIP* clip) {
    PrintDevice& d = *as_device(p);
    if (!d.document || !font || count < 0 || (count && !text)) return SP_ERROR;
    print_render::FontSpec font_spec = spec_for(font);
    auto f = print_render::PrintFont::get(font_spec);
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += dx ? dx[i] : f->advance(static_cast<unsigned char>(text[i]));
    int height = f->ascent() + f->descent();
    // Text is clipped as its cells are: a glyph reaching a little beyond its
    // cell (a slant, an accent) is not cut where the cells are whole.
    bool clipped = push_clip(d, clip, {x, y, x + width, y + height});
    // A white background where nothing was drawn yet is the paper itself.
    if (back != KY_PRINT_NO_BACKGROUND &&
        ((back & 0xFFFFFF) != 0xFFFFFF || d.document->touched({x, y, x + width, y + height}))) {
        d.document->rectangle(x, y, x + width, y + height, 0, 0, true, back);
    }
    d.document->text(x, y, std::string_view(text, count), font_spec, colour, dx);
    pop_clip(d, clipped);
    return 1;
}

int WINAPI line(KYPDEVICE p, int x1, int y1, int x2, int y2, const KYPRINTPEN* pen,
                const KYPRINTCLIP* clip) {
    PrintDevice& d = *as_device(p);
    if (!d.document || !pen) return SP_ERROR;
    int half = std::max(pen->nWidth, 1) / 2 + 1;
    bool clipped = push_clip(d, clip,
                             {std::min(x1, x2) - half, std::min(y1, y2) - half,
                              std::max(x1, x2) + half, std::max(y1, y2) + half});
    d.document->line(x1, y1, x2, y2, std::max(pen->nWidth, 1), pen->crColor);
    pop_clip(d, clipped);
    return 1;
}

int WINAPI rectangle(KYPDEVICE p, const RECT* r, const KYPRINTPEN* pen, const KYPRINTBRUSH* brush,
                     const KYPRINTCLIP* clip) {
    PrintDevice& d = *as_device(p);
    if (!d.document || !r) return SP_ERROR;
    bool fill = brush && brush->uStyle != BS_NULL;
    int width = pen && pen->uStyle != PS_NULL ? std::max(pen->nWidth, 1) : 0;
    bool clipped = push_clip(d, clip, *r);
    d.document->rectangle(r->left, r->top, r->right, r->bottom, width, pen ? pen->crColor : 0, fill,
                          brush ? brush->crColor : 0);
    pop_clip(d, clipped);
    return 1;
}

int WINAPI end_page(KYPDEVICE p) {
    PrintDevice& d = *as_device(p);
    if (!d.document) return SP_ERROR;
    return answer(d, d.document->end_page());
}

void drop_document(PrintDevice& d) {
    if (d.document) d.document->abort();
    d.document.reset();
    d.counted.reset();
}

int WINAPI end_doc(KYPDEVICE p) {
    PrintDevice& d = *as_device(p);
    if (!d.document) return SP_ERROR;
    int result = answer(d, d.document->finish());
    d.document.reset();
    if (result > 0) result = d.destination->end();
    if (result < 0) d.destination->abandon();
    d.counted.reset();
    return result;
}

int WINAPI abort_doc(KYPDEVICE p) {
    PrintDevice& d = *as_device(p);
    drop_document(d);
    if (d.destination) d.destination->abandon();
    return 1;
}

void WINAPI close(KYPDEVICE p) {
    PrintDevice* d = as_device(p);
    if (!d) return;
    if (d->document) abort_doc(p);
    delete d;
}

// The number an escape's input holds: an int, or a 16-bit number when fewer
// bytes are given; false when there is none.
bool input_number(int size, LPCSTR in, int* value) {
    if (!in || size < 2) return false;
    if (size >= static_cast<int>(sizeof(int))) {
        std::memcpy(value, in, sizeof(int));
    } else {
        short n = 0;
        std::memcpy(&n, in, sizeof n);
        *value = n;
    }
    return true;
}

int WINAPI escape(KYPDEVICE p, int escape, int size, LPCSTR in, void* out) {
    PrintDevice& d = *as_device(p);
    int value = 0;
    if (escape == QUERYESCSUPPORT) return input_number(size, in, &value) && value == SETCOPYCOUNT;
    // The copies of the documents that follow.
    if (escape == SETCOPYCOUNT && input_number(size, in, &value)) {
        d.settings.copies = std::clamp(value, 1, 999);
        if (out) *static_cast<int*>(out) = d.settings.copies;
        return 1;
    }
    return 0;
}

}  // namespace

const KYPRINTERDRIVER* driver_table(const DriverInfo* info, DestinationMaker make) {
    g_info = info;
    g_make = make;
    static const KYPRINTERDRIVER table = {
        sizeof(KYPRINTERDRIVER),
        KY_PRINTER_DRIVER_VERSION,
        open,
        measure_font,
        start_doc,
        text,
        line,
        rectangle,
        end_page,
        end_doc,
        abort_doc,
        close,
        escape,
    };
    return &table;
}

}  // namespace print_driver
