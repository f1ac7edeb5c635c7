// TEST.DRV, the printer driver of the tests: prints nothing, but writes every
// call it gets, one line each, to a log file whose host path is its port
// (ports not starting with '/' get no log), so tests read what was printed:
//
//   open device=<d> port=<p> devmode=<0|1> info=<0|1> orientation=<1|2> size=<w>x<h> dpi=<r>
//   extdevicemode mode=<m> result=<r> orientation=<o>
//   font "<face>" <font file's name> height=<lfHeight> em64=<n> xem64=<n>   (measured)
//   startdoc "<name>"
//   text <x> <y> <height> "<text>"          (\\, \", \n, \r, \t escaped)
//   line <x1> <y1> <x2> <y2> <width> <colour>
//   rect <l> <t> <r> <b> pen=<width|-> brush=<colour|->
//   copies <n>
//   endpage <n>                            (or: endpage <n> failed <code> / stopped)
//   enddoc pages=<n>
//   abortdoc
//   close
//
// Its settings come from WIN.INI's section named after the device (keys
// below), then from a DEVMODE of its own; the setup dialog sets the one
// option, Orientation. Every font measures as fixed pitch: the cell is the
// positive lfHeight (a negative one is the em, the cell 6/5 of it) and every
// character half as wide; so the default printer font at 300 dpi, 50 high,
// gives "CC" 50 high.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "kyx/printer_driver.h"
#include "test_driver_ids.h"
#include "win/library_module.h"
#include "windows.h"

namespace {

constexpr WORD kDriverVersion = 0x0100;
constexpr char kMagic[4] = {'T', 'D', 'R', 'V'};

// The driver's private part of its device mode, and its settings.
struct Settings {
    char magic[4];
    int orientation;  // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    int page_width;   // printable area in portrait, device units
    int page_height;
    int resolution;  // dots per inch
    int fail_open;   // Open fails
    int fail_page;   // EndPage of this page (from 1) fails with fail_code
    int fail_code;
    int spool_calls;  // query-abort calls per EndPage
    int spool_time;   // milliseconds each EndPage takes, asking to go on every 20
};

struct TestDevMode {
    DEVMODE dm;
    Settings s;
};

const struct {
    const char* key;
    int Settings::*field;
    int fallback;
} kKeys[] = {
    {"Orientation", &Settings::orientation, DMORIENT_PORTRAIT},
    {"PageWidth", &Settings::page_width, 2400},
    {"PageHeight", &Settings::page_height, 3000},
    {"Resolution", &Settings::resolution, 300},
    {"FailOpen", &Settings::fail_open, 0},
    {"FailPage", &Settings::fail_page, 0},
    {"FailCode", &Settings::fail_code, SP_OUTOFDISK},
    {"SpoolCalls", &Settings::spool_calls, 1},
    {"SpoolTime", &Settings::spool_time, 0},
};

Settings defaults(LPCSTR device, LPCSTR profile) {
    Settings s{};
    std::memcpy(s.magic, kMagic, sizeof kMagic);
    for (const auto& k : kKeys) {
        UINT v = profile ? GetPrivateProfileInt(device, k.key, k.fallback, profile)
                         : GetProfileInt(device, k.key, k.fallback);
        s.*k.field = static_cast<short>(v);  // the profile's 16-bit numbers, signed
    }
    if (s.orientation != DMORIENT_LANDSCAPE) s.orientation = DMORIENT_PORTRAIT;
    return s;
}

void write_defaults(LPCSTR device, LPCSTR profile, const Settings& s) {
    for (const auto& k : kKeys) {
        char value[16];
        wsprintf(value, "%d", s.*k.field);
        if (profile) {
            WritePrivateProfileString(device, k.key, value, profile);
        } else {
            WriteProfileString(device, k.key, value);
        }
    }
}

// Answers whether `dm` is a device mode of this driver for `device`.
bool ours(const DEVMODE* dm, LPCSTR device) {
    if (!dm || dm->dmSize != sizeof(DEVMODE) || dm->dmDriverExtra != sizeof(Settings) ||
        dm->dmDriverVersion != kDriverVersion) {
        return false;
    }
    const auto* whole = reinterpret_cast<const TestDevMode*>(dm);
    if (std::memcmp(whole->s.magic, kMagic, sizeof kMagic) != 0) return false;
    return std::strncmp(dm->dmDeviceName, device ? device : "", CCHDEVICENAME - 1) == 0;
}

void merge(Settings& s, const DEVMODE* dm) {
    const auto* whole = reinterpret_cast<const TestDevMode*>(dm);
    int orientation = s.orientation;
    s = whole->s;
    s.orientation = orientation;
    if ((dm->dmFields & DM_ORIENTATION) &&
        (dm->dmOrientation == DMORIENT_PORTRAIT || dm->dmOrientation == DMORIENT_LANDSCAPE)) {
        s.orientation = dm->dmOrientation;
    }
}

void fill(TestDevMode& out, LPCSTR device, const Settings& s) {
    std::memset(&out, 0, sizeof out);
    std::strncpy(out.dm.dmDeviceName, device ? device : "", CCHDEVICENAME - 1);
    out.dm.dmSpecVersion = DM_SPECVERSION;
    out.dm.dmDriverVersion = kDriverVersion;
    out.dm.dmSize = sizeof(DEVMODE);
    out.dm.dmDriverExtra = sizeof(Settings);
    out.dm.dmFields = DM_ORIENTATION;
    out.dm.dmOrientation = static_cast<short>(s.orientation);
    out.s = s;
}

// Appends one line to the log named by `port`.
void log_line(const std::string& port, const std::string& line) {
    if (port.empty() || port[0] != '/') return;
    if (std::FILE* f = std::fopen(port.c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

std::string quoted(const char* text, int n) {
    std::string out = "\"";
    for (int i = 0; i < n; ++i) {
        char c = text[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string number(long n) {
    return std::to_string(n);
}

struct Device {
    std::string port;
    Settings s;
    KYQUERYABORTPROC query_abort;
    LPVOID context;
    int page = 0;  // pages ended in the document
    bool doc = false;
};

Device* as_device(KYPDEVICE d) {
    return static_cast<Device*>(d);
}

int WINAPI TestOpen(const KYPRINTEROPEN* o, KYPRINTERCAPS* caps, KYPDEVICE* out) {
    Settings s = defaults(o->lpszDevice, nullptr);
    bool given = ours(o->lpDevMode, o->lpszDevice);
    if (given) merge(s, o->lpDevMode);
    std::string port = o->lpszPort;
    bool landscape = s.orientation == DMORIENT_LANDSCAPE;
    int w = landscape ? s.page_height : s.page_width;
    int h = landscape ? s.page_width : s.page_height;
    log_line(port, "open device=" + std::string(o->lpszDevice) + " port=" + port +
                       " devmode=" + number(given) + " info=" + number(o->fInfoOnly) +
                       " orientation=" + number(s.orientation) + " size=" + number(w) + "x" +
                       number(h) + " dpi=" + number(s.resolution));
    if (s.fail_open) return SP_ERROR;
    int margin = s.resolution / 4;
    caps->cxPage = w;
    caps->cyPage = h;
    caps->nLogPixelsX = s.resolution;
    caps->nLogPixelsY = s.resolution;
    caps->cxPhysPage = w + 2 * margin;
    caps->cyPhysPage = h + 2 * margin;
    caps->xPrintOffset = margin;
    caps->yPrintOffset = margin;
    caps->nTechnology = DT_RASPRINTER;
    caps->nRasterCaps = RC_BANDING;
    caps->nBitsPixel = 1;
    caps->nNumColors = 2;
    *out = new Device{port, s, o->lpfnQueryAbort, o->lpAbortContext};
    return 1;
}

int WINAPI TestMeasureFont(KYPDEVICE d, const KYPRINTFONT* font, KYPRINTFONTMETRICS* m) {
    std::string file = font->lpszFontFile;
    file = file.substr(file.rfind('/') + 1);
    log_line(as_device(d)->port, "font \"" + std::string(font->lpszFace) + "\" " + file +
                                     " height=" + number(font->lf.lfHeight) + " em64=" +
                                     number(font->nEm64) + " xem64=" + number(font->nXEm64));
    int lh = font->lf.lfHeight;
    int height = lh > 0 ? lh : lh < 0 ? (-lh * 6 + 2) / 5 : 50;
    int width = font->lf.lfWidth > 0 ? font->lf.lfWidth : (height + 1) / 2;
    TEXTMETRIC& tm = m->tm;
    tm.tmHeight = height;
    tm.tmAscent = height * 4 / 5;
    tm.tmDescent = height - tm.tmAscent;
    tm.tmInternalLeading = height / 6;
    tm.tmAveCharWidth = width;
    tm.tmMaxCharWidth = width;
    tm.tmWeight = font->lf.lfWeight;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    tm.tmPitchAndFamily = FF_MODERN;
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = 300;
    tm.tmDigitizedAspectY = 300;
    for (int& w : m->anWidths)
        w = width;
    return 1;
}

int WINAPI TestStartDoc(KYPDEVICE d, LPCSTR name) {
    Device* dev = as_device(d);
    log_line(dev->port, "startdoc " + quoted(name, static_cast<int>(std::strlen(name))));
    dev->doc = true;
    dev->page = 0;
    return 1;
}

int WINAPI TestText(KYPDEVICE d, int x, int y, const KYPRINTFONT* font, LPCSTR text, int n,
                    const int*, COLORREF, COLORREF, const KYPRINTCLIP*) {
    int lh = font->lf.lfHeight;
    int height = lh > 0 ? lh : lh < 0 ? (-lh * 6 + 2) / 5 : 50;
    log_line(as_device(d)->port,
             "text " + number(x) + " " + number(y) + " " + number(height) + " " + quoted(text, n));
    return 1;
}

int WINAPI TestLine(KYPDEVICE d, int x1, int y1, int x2, int y2, const KYPRINTPEN* pen,
                    const KYPRINTCLIP*) {
    char colour[16];
    wsprintf(colour, "%06lX", static_cast<unsigned long>(pen->crColor));
    log_line(as_device(d)->port, "line " + number(x1) + " " + number(y1) + " " + number(x2) + " " +
                                     number(y2) + " " + number(pen->nWidth) + " " + colour);
    return 1;
}

int WINAPI TestRectangle(KYPDEVICE d, const RECT* r, const KYPRINTPEN* pen,
                         const KYPRINTBRUSH* brush, const KYPRINTCLIP*) {
    char colour[16] = "-";
    if (brush) wsprintf(colour, "%06lX", static_cast<unsigned long>(brush->crColor));
    log_line(as_device(d)->port, "rect " + number(r->left) + " " + number(r->top) + " " +
                                     number(r->right) + " " + number(r->bottom) + " pen=" +
                                     (pen ? number(pen->nWidth) : "-") + " brush=" + colour);
    return 1;
}

int WINAPI TestEndPage(KYPDEVICE d) {
    Device* dev = as_device(d);
    int page = dev->page + 1;
    // Spooling: the job may be cancelled meanwhile.
    const DWORD begun = GetTickCount();
    for (int i = 0; i < dev->s.spool_calls || GetTickCount() - begun < DWORD(dev->s.spool_time);
         ++i) {
        if (i >= dev->s.spool_calls) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!dev->query_abort(dev->context, 0)) {
            log_line(dev->port, "endpage " + number(page) + " stopped");
            return SP_APPABORT;
        }
    }
    if (page == dev->s.fail_page) {
        log_line(dev->port, "endpage " + number(page) + " failed " + number(dev->s.fail_code));
        return dev->s.fail_code;
    }
    dev->page = page;
    log_line(dev->port, "endpage " + number(page));
    return 1;
}

int WINAPI TestEndDoc(KYPDEVICE d) {
    Device* dev = as_device(d);
    log_line(dev->port, "enddoc pages=" + number(dev->page));
    dev->doc = false;
    return 1;
}

int WINAPI TestAbortDoc(KYPDEVICE d) {
    Device* dev = as_device(d);
    log_line(dev->port, "abortdoc");
    dev->doc = false;
    return 1;
}

void WINAPI TestClose(KYPDEVICE d) {
    Device* dev = as_device(d);
    log_line(dev->port, dev->doc ? "close with a document open" : "close");
    delete dev;
}

int WINAPI DriverEscape(KYPDEVICE d, int escape, int cb, LPCSTR in, void*) {
    int asked = 0;
    if (in && cb >= static_cast<int>(sizeof(int))) std::memcpy(&asked, in, sizeof asked);
    if (escape == QUERYESCSUPPORT) return asked == SETCOPYCOUNT ? 1 : 0;
    if (escape == SETCOPYCOUNT && in) {
        log_line(as_device(d)->port, "copies " + number(asked));
        return 1;
    }
    return 0;
}

const KYPRINTERDRIVER kTable = {
    sizeof(KYPRINTERDRIVER),
    KY_PRINTER_DRIVER_VERSION,
    TestOpen,
    TestMeasureFont,
    TestStartDoc,
    TestText,
    TestLine,
    TestRectangle,
    TestEndPage,
    TestEndDoc,
    TestAbortDoc,
    TestClose,
    DriverEscape,
};

// The settings the open dialog edits (it is modal: one at a time).
Settings* editing = nullptr;

BOOL CALLBACK SetupDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            CheckRadioButton(
                hDlg, ID_TEST_PORTRAIT, ID_TEST_LANDSCAPE,
                editing->orientation == DMORIENT_LANDSCAPE ? ID_TEST_LANDSCAPE : ID_TEST_PORTRAIT);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) {
                editing->orientation = IsDlgButtonChecked(hDlg, ID_TEST_LANDSCAPE)
                                           ? DMORIENT_LANDSCAPE
                                           : DMORIENT_PORTRAIT;
            }
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(hDlg, static_cast<int>(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

const KYPRINTERDRIVER* WINAPI KyPrinterDriver(DWORD version) {
    return version == KY_PRINTER_DRIVER_VERSION ? &kTable : nullptr;
}

int WINAPI ExtDeviceMode(HWND hwnd, HINSTANCE hDriver, LPDEVMODE lpdmOutput, LPSTR lpszDevice,
                         LPSTR lpszPort, LPDEVMODE lpdmInput, LPSTR lpszProfile, WORD wMode) {
    if (wMode == 0) return sizeof(TestDevMode);
    Settings s = defaults(lpszDevice, lpszProfile);
    if ((wMode & DM_MODIFY) && ours(lpdmInput, lpszDevice)) merge(s, lpdmInput);
    int result = IDOK;
    if (wMode & DM_PROMPT) {
        Settings edited = s;
        editing = &edited;
        result = DialogBoxParam(hDriver, "TestSetupDlg", hwnd, SetupDlgProc, 0);
        editing = nullptr;
        if (result == IDOK) s = edited;
        if (result != IDOK && result != IDCANCEL) result = -1;
    }
    if (result == IDOK && (wMode & DM_COPY) && lpdmOutput) {
        TestDevMode out;
        fill(out, lpszDevice, s);
        std::memcpy(lpdmOutput, &out, sizeof out);
    }
    if (result == IDOK && (wMode & DM_UPDATE)) write_defaults(lpszDevice, lpszProfile, s);
    log_line(lpszPort ? lpszPort : "", "extdevicemode mode=" + number(wMode) +
                                           " result=" + number(result) +
                                           " orientation=" + number(s.orientation));
    return result;
}

void WINAPI DeviceMode(HWND hwnd, HINSTANCE hDriver, LPSTR lpszDevice, LPSTR lpszPort) {
    ExtDeviceMode(hwnd, hDriver, nullptr, lpszDevice, lpszPort, nullptr, nullptr,
                  DM_PROMPT | DM_UPDATE);
}

namespace {

const KY_MODULE_EXPORT test_driver_exports[] = {
    KY_EXPORT(KyPrinterDriver, 1),
    KY_EXPORT(ExtDeviceMode, 90),
    KY_EXPORT(DeviceMode, 13),
};

}  // namespace

KY_MODULE(TEST, test_driver_exports);
