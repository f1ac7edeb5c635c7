/*
 * Wraps a printer driver module loaded as "<driver>.DRV": open checks the driver's entry table and
 * opens the device, font caches fonts measured by the driver, text, line and rectangle forward
 * drawing while a document is open, and escape answers the document escapes itself and passes
 * others on. Opening, measuring, drawing and the document escapes call the driver with busy_
 * raised by Nesting, which blocks reentry from the abort procedure. A document goes None to Open
 * on STARTDOC, back on ENDDOC or abort, and to Failed when drawing fails; the next NEWFRAME or
 * ENDDOC reports that and resets to None.
 */
#include "platform/gdi/printer_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/font.h"
#include "win/module.h"

namespace gdi {

namespace {

// The devices alive, so that the process's exit can end their documents
// while the modules and the module registry still exist.
std::vector<PrinterDevice*>& live_devices() {
    // Never deleted, so the list outlives static destruction and devices destroyed late can still
    // erase themselves from it.
    static auto* devices = new std::vector<PrinterDevice*>;
    return *devices;
}

bool exiting = false;

void close_at_exit() {
    exiting = true;
    // Destroying a device's DC is what closes it; here only what must not be
    // lost is done: no document stays half written.
    for (PrinterDevice* device : live_devices())
        device->detach_for_exit();
}

// Rejects empty names and any with a path separator or drive colon, so only a bare module name
// reaches LoadLibrary.
bool plain_name(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos;
}

// Fields left out of the comparison, such as lfOrientation and lfQuality, do not make a separate
// cache entry.
bool same_font(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           a.lfEscapement == b.lfEscapement && a.lfCharSet == b.lfCharSet &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// Keeps a count up for the length of a scope.
struct Nesting {
    explicit Nesting(int& n) : n_(n) { ++n_; }
    ~Nesting() { --n_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    int& n_;
};

}  // namespace

std::shared_ptr<PrinterDevice> PrinterDevice::open(std::string_view driver, LPCSTR device,
                                                   LPCSTR port, const DEVMODE* devmode,
                                                   bool info_only) {
    if (!plain_name(driver)) return nullptr;
    std::string file(driver);
    file += ".DRV";
    HINSTANCE module = LoadLibrary(file.c_str());
    // LoadLibrary answers a value below 32 as an error code rather than a module.
    if (module < 32) return nullptr;
    std::shared_ptr<PrinterDevice> p(new PrinterDevice);
    p->module_ = module;  // freed by the destructor from here on
    auto entry =
        reinterpret_cast<LPFNKYPRINTERDRIVER>(GetProcAddress(module, KY_PRINTER_DRIVER_ENTRY));
    // From here each early return drops p and the destructor frees the module; the device is
    // closed only once device_ is set.
    if (!entry) return nullptr;
    const KYPRINTERDRIVER* table = entry(KY_PRINTER_DRIVER_VERSION);
    if (!table || table->dwVersion != KY_PRINTER_DRIVER_VERSION ||
        table->cbSize < sizeof(KYPRINTERDRIVER) || !table->Open || !table->MeasureFont ||
        !table->StartDoc || !table->Text || !table->Line || !table->Rectangle || !table->EndPage ||
        !table->EndDoc || !table->AbortDoc || !table->Close) {
        return nullptr;
    }
    p->driver_ = table;
    p->info_only_ = info_only;
    KYPRINTEROPEN o{};
    o.cbSize = sizeof o;
    o.hDriver = module;
    o.lpszDevice = device ? device : "";
    o.lpszPort = port ? port : "";
    o.lpDevMode = devmode;
    o.fInfoOnly = info_only ? TRUE : FALSE;
    // The driver calls query_abort with this device as context to learn whether to go on.
    o.lpfnQueryAbort = &PrinterDevice::query_abort;
    o.lpAbortContext = p.get();
    p->caps_.cbSize = sizeof p->caps_;
    KYPDEVICE opened = nullptr;
    int r;
    {
        Nesting busy(p->busy_);
        r = table->Open(&o, &p->caps_, &opened);
    }
    if (r < 0 || !opened) return nullptr;
    p->device_ = opened;
    // A device with no page or resolution cannot be drawn on or measured.
    if (p->caps_.cxPage <= 0 || p->caps_.cyPage <= 0 || p->caps_.nLogPixelsX <= 0 ||
        p->caps_.nLogPixelsY <= 0) {
        // device_ is already set, so dropping p here has the destructor close the device before
        // freeing the module.
        return nullptr;
    }
    if (live_devices().empty()) {
        // The static's initialiser runs once, so close_at_exit is registered with atexit only for
        // the first device opened.
        static bool registered = std::atexit(close_at_exit) == 0;
        (void)registered;
    }
    live_devices().push_back(p.get());
    return p;
}

PrinterDevice::~PrinterDevice() {
    auto& live = live_devices();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (exiting) return;  // the modules may be gone; close_at_exit did what matters
    if (device_) {
        // An open document is aborted before Close; a Failed one was already aborted by fail.
        if (doc_ == Doc::Open) driver_->AbortDoc(device_);
        driver_->Close(device_);
    }
    if (module_) FreeLibrary(module_);
}

void PrinterDevice::detach_for_exit() {
    detached_ = true;
    if (device_ && doc_ == Doc::Open) driver_->AbortDoc(device_);
    doc_ = Doc::None;
}

DeviceCaps PrinterDevice::device_caps() const {
    DeviceCaps c;
    c.technology = caps_.nTechnology;
    c.width = caps_.cxPage;
    c.height = caps_.cyPage;
    // A driver answering 0 or fewer bits per pixel is reported as 1, and 0 colours as 2.
    c.bits_per_pixel = caps_.nBitsPixel > 0 ? caps_.nBitsPixel : 1;
    c.planes = 1;
    c.num_colors = caps_.nNumColors != 0 ? caps_.nNumColors : 2;
    c.logpixels_x = caps_.nLogPixelsX;
    c.logpixels_y = caps_.nLogPixelsY;
    // Aspect: the relative size of a device unit across, down and diagonally.
    c.aspect_x = caps_.nLogPixelsY;
    c.aspect_y = caps_.nLogPixelsX;
    c.aspect_xy = static_cast<int>(
        std::lround(std::hypot(static_cast<double>(c.aspect_x), static_cast<double>(c.aspect_y))));
    c.raster_caps = caps_.nRasterCaps;
    return c;
}

const PrinterDevice::DeviceFont& PrinterDevice::font(const LOGFONT& log) {
    // A linear search over every font made so far; the answered references stay valid because each
    // DeviceFont has its own heap allocation.
    for (const auto& f : fonts_) {
        if (same_font(f->log, log)) return *f;
    }
    auto f = std::make_unique<DeviceFont>();
    f->log = log;
    // Forces a terminating NUL in the stored copy, so reads of the face name stop inside the
    // array.
    f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    // How the screen would realise it at this size: the family, the file and
    // the em. Only a requested average width needs the realised font (whose
    // glyphs at a printer's size are large, so it is made only when needed).
    Font realised(f->log);
    FontKey key = f->log.lfWidth > 0 ? realised.instance().key() : realised.base_key();
    f->face = realised.family().face;
    f->file = realised.file();
    f->font.lf = f->log;
    f->font.lpszFace = f->face.c_str();
    f->font.lpszFontFile = f->file.c_str();
    f->font.nEm64 = key.em_64;
    f->font.nXEm64 = key.x_em_64;
    f->metrics.cbSize = sizeof f->metrics;
    // Starts as a failure so that with no device the screen's measure below is used.
    int r = SP_ERROR;
    if (device_) {
        Nesting busy(busy_);
        r = driver_->MeasureFont(device_, &f->font, &f->metrics);
    }
    if (r < 0) {
        // The driver could not: the screen's measure at this size.
        f->metrics.tm = realised.text_metrics();
        for (int c = 0; c < 256; ++c)
            f->metrics.anWidths[c] = realised.instance().advance(static_cast<unsigned char>(c));
    }
    fonts_.push_back(std::move(f));
    return *fonts_.back();
}

bool PrinterDevice::accepts_drawing() const {
    return doc_ == Doc::Open && busy_ == 0 && !detached_ && !info_only_;
}

namespace {

// The driver's form of a clip region.
struct Clip {
    // lpRects points into this object's own vector, so the driver's view is valid only while this
    // Clip lives unchanged.
    explicit Clip(const Region& region) {
        for (const Rect& r : region.rects())
            rects.push_back({r.left, r.top, r.right, r.bottom});
        clip.lpRects = rects.data();
        clip.nRects = static_cast<int>(rects.size());
    }
    std::vector<RECT> rects;
    KYPRINTCLIP clip{};
};

}  // namespace

void PrinterDevice::text(int x, int y, const DeviceFont& font, std::string_view text, const int* dx,
                         COLORREF colour, COLORREF background, const Region& clip) {
    if (!accepts_drawing() || clip.empty()) return;
    // Keeps this device alive until the method returns, even if the DC releases it inside the
    // driver call.
    auto keep = shared_from_this();
    Clip c(clip);
    // Cleared first so that only a stop asked during this call turns the result into SP_APPABORT.
    stop_asked_ = false;
    int r;
    {
        Nesting busy(busy_);
        r = driver_->Text(device_, x, y, &font.font, text.data(), static_cast<int>(text.size()), dx,
                          colour, background, &c.clip);
    }
    if (stop_asked_) r = SP_APPABORT;
    if (r < 0) return fail(r);
    // Tells end_doc that the current page still needs an EndPage before EndDoc.
    page_drawn_ = true;
}

void PrinterDevice::line(Point a, Point b, const KYPRINTPEN& pen, const Region& clip) {
    if (!accepts_drawing() || clip.empty() || pen.uStyle == PS_NULL) return;
    auto keep = shared_from_this();
    Clip c(clip);
    stop_asked_ = false;
    int r;
    {
        Nesting busy(busy_);
        r = driver_->Line(device_, a.x, a.y, b.x, b.y, &pen, &c.clip);
    }
    if (stop_asked_) r = SP_APPABORT;
    if (r < 0) return fail(r);
    page_drawn_ = true;
}

void PrinterDevice::rectangle(const Rect& rect, const KYPRINTPEN* pen, const KYPRINTBRUSH* brush,
                              const Region& clip) {
    if (!accepts_drawing() || clip.empty() || rect.empty()) return;
    // Pens and brushes of null style are passed as absent; when both are absent there is nothing
    // to draw.
    if (pen && pen->uStyle == PS_NULL) pen = nullptr;
    if (brush && brush->uStyle == BS_NULL) brush = nullptr;
    if (!pen && !brush) return;
    auto keep = shared_from_this();
    Clip c(clip);
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    stop_asked_ = false;
    int result;
    {
        Nesting busy(busy_);
        result = driver_->Rectangle(device_, &r, pen, brush, &c.clip);
    }
    if (stop_asked_) result = SP_APPABORT;
    if (result < 0) return fail(result);
    page_drawn_ = true;
}

BOOL WINAPI PrinterDevice::query_abort(LPVOID context, int code) {
    auto* self = static_cast<PrinterDevice*>(context);
    // FALSE tells the driver to stop; once stopped or detached, the program's procedure is not run
    // again during this call.
    if (self->detached_ || self->stop_asked_) return FALSE;
    if (self->run_abort_proc(code)) return TRUE;
    // Recorded so the calling method reports SP_APPABORT whatever the driver answers.
    self->stop_asked_ = true;
    return FALSE;
}

bool PrinterDevice::run_abort_proc(int code) {
    if (detached_) return false;
    if (!abort_proc_) return true;
    BOOL go_on = abort_proc_(hdc_, code);
    // The procedure may delete the DC, so detached_ is checked again after it returns.
    return go_on && !detached_;
}

void PrinterDevice::abort_document() {
    // Only an open document is sent AbortDoc; a failed one was already aborted, and both end at
    // None.
    if (doc_ == Doc::Open) {
        Nesting busy(busy_);
        driver_->AbortDoc(device_);
    }
    doc_ = Doc::None;
    page_drawn_ = false;
}

void PrinterDevice::fail(int code) {
    abort_document();
    doc_ = Doc::Failed;
    failure_ = code;
}

bool PrinterDevice::supports(int number) {
    // These are answered by this class itself; any other number is asked of the driver through its
    // own QUERYESCSUPPORT.
    switch (number) {
        case QUERYESCSUPPORT:
        case SETABORTPROC:
        case STARTDOC:
        case NEWFRAME:
        case ENDDOC:
        case ABORTDOC:
        case GETPHYSPAGESIZE:
        case GETPRINTINGOFFSET:
            return true;
        default:
            break;
    }
    // Refused while busy, so an abort procedure asking during a driver call gets false instead of
    // reentering the driver.
    if (!driver_->Escape || info_only_ || busy_) return false;
    Nesting busy(busy_);
    int n = number;
    return driver_->Escape(device_, QUERYESCSUPPORT, sizeof n, reinterpret_cast<LPCSTR>(&n),
                           nullptr) > 0;
}

int PrinterDevice::escape(int number, int cb_input, LPCSTR input, void* output) {
    auto keep = shared_from_this();
    if (detached_) return SP_ERROR;
    // The queries below are answered even while busy or for an information-only device; all other
    // escapes are not.
    switch (number) {
        case QUERYESCSUPPORT: {
            if (!input) return 0;
            // An int, or the period's 16-bit one (also the low half of an
            // int here) when fewer bytes are given.
            int asked = 0;
            if (cb_input >= static_cast<int>(sizeof(int))) {
                std::memcpy(&asked, input, sizeof asked);
            } else {
                short s = 0;
                std::memcpy(&s, input, sizeof s);
                asked = s;
            }
            return supports(asked) ? 1 : 0;
        }
        case GETPHYSPAGESIZE:
        case GETPRINTINGOFFSET: {
            if (!output) return SP_ERROR;
            POINT p = number == GETPHYSPAGESIZE ? POINT{caps_.cxPhysPage, caps_.cyPhysPage}
                                                : POINT{caps_.xPrintOffset, caps_.yPrintOffset};
            std::memcpy(output, &p, sizeof p);
            return 1;
        }
        default:
            break;
    }
    if (busy_ || info_only_) return SP_ERROR;
    // Held through the document escapes, so an escape sent from the abort procedure while they run
    // answers SP_ERROR.
    Nesting busy(busy_);
    switch (number) {
        case SETABORTPROC:
            abort_proc_ = reinterpret_cast<ABORTPROC>(const_cast<char*>(input));
            return 1;
        case STARTDOC:
            return start_doc(cb_input, input);
        case NEWFRAME:
            return new_frame();
        case ENDDOC:
            return end_doc();
        case ABORTDOC:
            if (doc_ == Doc::None) return SP_ERROR;
            abort_document();
            return 1;
        default:
            if (!driver_->Escape) return 0;
            return driver_->Escape(device_, number, cb_input, input, output);
    }
}

int PrinterDevice::start_doc(int cb_input, LPCSTR input) {
    if (doc_ != Doc::None) return SP_ERROR;
    std::string name;
    if (input) {
        // A positive cb_input bounds the name, so the buffer is read no further; for example 4
        // bytes of "Report" give "Repo". Otherwise input must end in a NUL.
        std::size_t n =
            cb_input > 0 ? strnlen(input, static_cast<std::size_t>(cb_input)) : std::strlen(input);
        name.assign(input, n);
    }
    stop_asked_ = false;
    int r = driver_->StartDoc(device_, name.c_str());
    // The driver started the document but a stop was asked: marking it Open makes abort_document
    // send AbortDoc.
    if (stop_asked_ && r >= 0) {
        doc_ = Doc::Open;
        abort_document();
        return SP_APPABORT;
    }
    if (r < 0) return r;
    doc_ = Doc::Open;
    page_drawn_ = false;
    return r > 0 ? r : 1;
}

int PrinterDevice::new_frame() {
    // A failure is reported once; the document is then back at None.
    if (doc_ == Doc::Failed) {
        doc_ = Doc::None;
        return failure_;
    }
    if (doc_ != Doc::Open) return SP_ERROR;
    // The abort procedure is consulted both before and after the page is sent, and a stop at
    // either point aborts the document.
    if (!run_abort_proc(0)) {
        abort_document();
        return SP_APPABORT;
    }
    stop_asked_ = false;
    int r = driver_->EndPage(device_);
    if (stop_asked_) r = SP_APPABORT;
    if (r < 0) {
        abort_document();
        return r;
    }
    page_drawn_ = false;
    if (!run_abort_proc(0)) {
        abort_document();
        return SP_APPABORT;
    }
    return 1;
}

int PrinterDevice::end_doc() {
    if (doc_ == Doc::Failed) {
        doc_ = Doc::None;
        return failure_;
    }
    if (doc_ != Doc::Open) return SP_ERROR;
    stop_asked_ = false;
    // EndPage is sent only when something was drawn since the last page ended, so a NEWFRAME just
    // before ENDDOC adds no empty page.
    int r = page_drawn_ ? driver_->EndPage(device_) : 1;
    // EndDoc is skipped when EndPage failed or a stop was asked; the result then aborts the
    // document.
    if (r >= 0 && !stop_asked_) r = driver_->EndDoc(device_);
    if (stop_asked_) r = SP_APPABORT;
    if (r < 0) {
        abort_document();
        return r;
    }
    doc_ = Doc::None;
    page_drawn_ = false;
    return 1;
}

}  // namespace gdi
