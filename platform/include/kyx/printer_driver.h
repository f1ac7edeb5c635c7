// The printer driver interface: what the GDI calls on a printer driver module.
//
// A printer driver is a module ("PDF.DRV") loaded with LoadLibrary when a
// program makes a DC with CreateDC/CreateIC for a driver other than
// "DISPLAY". Besides its EXTDEVICEMODE and DEVICEMODE entries (win/print.h) it
// exports one entry by the name KY_PRINTER_DRIVER_ENTRY:
//
//   const KYPRINTERDRIVER* WINAPI KyPrinterDriver(DWORD dwVersion);
//   const KY_MODULE_EXPORT exports[] = {KY_EXPORT(KyPrinterDriver, 1), ...};
//
// which answers the driver's table of device procedures for interface version
// `dwVersion` (KY_PRINTER_DRIVER_VERSION), or null when it cannot speak it.
// The GDI takes a table only when its dwVersion equals the version asked for
// and its cbSize covers every procedure of that version; procedures added in
// later versions go at the end of the table, so cbSize tells which it has.
//
// All coordinates are device units of the printable area: (0, 0) is its
// top-left corner, x grows to the right and y downwards. The GDI maps the
// program's logical coordinates, clips to the page and to the program's clip,
// and calls the driver only between StartDoc and EndDoc/AbortDoc (drawing at
// other times never reaches it). Every procedure answers a positive value on
// success or a negative SP_ code (win/print.h) on failure: SP_ERROR,
// SP_OUTOFDISK, SP_OUTOFMEMORY, SP_APPABORT when the query-abort callback
// told it to stop, SP_USERABORT when its own user interface was cancelled.
// The driver runs on the program's one thread. The GDI never calls into a
// device while one of its procedures runs: what the program does from its
// abort procedure meanwhile is refused (escapes answer SP_ERROR, drawing is
// dropped), and a DeleteDC of the DC waits until the procedure returns.
#pragma once

#include "win/gdi.h"
#include "win/print.h"

#pragma GCC visibility push(default)

// The interface version this header describes.
#define KY_PRINTER_DRIVER_VERSION 1
// The name under which a driver exports its table procedure.
#define KY_PRINTER_DRIVER_ENTRY "KYPRINTERDRIVER"
// The names of the period's device-mode entries (signatures in win/print.h).
#define KY_EXTDEVICEMODE_ENTRY "EXTDEVICEMODE"
#define KY_DEVICEMODE_ENTRY "DEVICEMODE"

// A driver's open device; what it is belongs to the driver.
using KYPDEVICE = void*;

// The callback a driver calls now and then while a page or document is
// produced (say every few hundred kilobytes written, or once a second while
// waiting for a spooler): it runs the job's abort procedure, which may
// dispatch the program's messages. `lpContext` is the one given at open;
// `nCode` is 0 or the SP_ code of a condition the driver is waiting out.
// Answers FALSE when the job is to stop: the driver then stops and answers
// SP_APPABORT from the procedure that is running; the GDI calls AbortDoc next
// when a document is open (a StartDoc that fails leaves none).
using KYQUERYABORTPROC = BOOL(WINAPI*)(LPVOID lpContext, int nCode);

// What the GDI opens a device with.
struct KYPRINTEROPEN {
    DWORD cbSize;                     // sizeof(KYPRINTEROPEN)
    HINSTANCE hDriver;                // the driver's module (its resources, its dialogs)
    LPCSTR lpszDevice;                // device name, as given to CreateDC ("" when none)
    LPCSTR lpszPort;                  // port or output, as given ("" when none)
    const DEVMODE* lpDevMode;         // settings to use, or null for the driver's defaults
                                      // (a driver checks dmSize, dmDriverExtra and
                                      // dmDeviceName before trusting it)
    BOOL fInfoOnly;                   // CreateIC: answer caps and measure; no document follows
    KYQUERYABORTPROC lpfnQueryAbort;  // never null
    LPVOID lpAbortContext;            // passed back to lpfnQueryAbort
};

// What a device answers at open (GetDeviceCaps and the page escapes). The GDI
// sets cbSize and zeroes the rest before the call.
struct KYPRINTERCAPS {
    DWORD cbSize;     // sizeof(KYPRINTERCAPS)
    int cxPage;       // HORZRES: width of the printable area
    int cyPage;       // VERTRES: height of the printable area
    int nLogPixelsX;  // LOGPIXELSX: device units per inch across
    int nLogPixelsY;  // LOGPIXELSY: device units per inch down
    int cxPhysPage;   // GETPHYSPAGESIZE: the whole sheet, device units
    int cyPhysPage;
    int xPrintOffset;  // GETPRINTINGOFFSET: the printable area's top-left on the sheet
    int yPrintOffset;
    int nTechnology;  // TECHNOLOGY: DT_RASPRINTER, DT_PLOTTER, ...
    int nRasterCaps;  // RASTERCAPS: RC_ bits
    int nBitsPixel;   // BITSPIXEL (1 for black and white)
    int nNumColors;   // NUMCOLORS (2 for black and white)
};

// A font as the GDI hands it to the driver. `lf` is the program's LOGFONT
// with its height and width in device units (a negative height is the em
// size, a positive one the cell height, 0 the device's default size).
// `lpszFace` is the family the GDI maps the face name to and `lpszFontFile`
// the host path of the font file it would use on the screen (regular or bold
// as lfWeight asks). `nEm64` and `nXEm64` are the vertical and horizontal
// size of that file's em square, in 1/64 device units, at which the screen's
// rules would realise `lf` at this resolution (the family's narrowing and
// lfWidth included; the file's outlines are stretched across by nXEm64 /
// nEm64): a driver that draws and measures with that file at that size
// matches the screen's faces and proportions. The texts are valid during the
// call only.
struct KYPRINTFONT {
    LOGFONT lf;
    LPCSTR lpszFace;
    LPCSTR lpszFontFile;
    int nEm64;
    int nXEm64;
};

// The metrics of a font on the device, in device units: TEXTMETRIC's fields
// as GetTextMetrics reports them, and the advance of each of the 256 ANSI
// characters, from which the GDI measures text (GetTextExtent, DrawText) and
// places characters.
struct KYPRINTFONTMETRICS {
    DWORD cbSize;  // sizeof(KYPRINTFONTMETRICS), set by the GDI
    TEXTMETRIC tm;
    int anWidths[256];
};

// A pen: PS_ style, width in device units (0 is the thinnest line the device
// draws), colour.
struct KYPRINTPEN {
    UINT uStyle;
    int nWidth;
    COLORREF crColor;
};

// A brush: BS_ style, colour, HS_ hatch.
struct KYPRINTBRUSH {
    UINT uStyle;
    COLORREF crColor;
    int nHatch;
};

// The area a drawing may touch: `nRects` rectangles (left and top inside,
// right and bottom outside) that do not overlap; never more than the page.
struct KYPRINTCLIP {
    const RECT* lpRects;
    int nRects;
};

// "No background": the crBack of text drawn with a transparent background.
#define KY_PRINT_NO_BACKGROUND 0xFFFFFFFFUL

// The procedures of a driver.
struct KYPRINTERDRIVER {
    DWORD cbSize;     // sizeof(KYPRINTERDRIVER) as the driver was built
    DWORD dwVersion;  // KY_PRINTER_DRIVER_VERSION

    // Opens the device described by `lpOpen` and fills `lpCaps`; on success
    // stores the device in `*lppDevice`. A failure answers a negative SP_
    // code (CreateDC then answers 0) and stores nothing.
    int(WINAPI* Open)(const KYPRINTEROPEN* lpOpen, KYPRINTERCAPS* lpCaps, KYPDEVICE* lppDevice);
    // Fills the metrics of `lpFont` on the device (also on an information
    // context). The GDI asks once per font and device and keeps the answer.
    int(WINAPI* MeasureFont)(KYPDEVICE lpDevice, const KYPRINTFONT* lpFont,
                             KYPRINTFONTMETRICS* lpMetrics);
    // Starts a document named `lpszDocName` (zero-terminated, as given to
    // STARTDOC); the first page begins.
    int(WINAPI* StartDoc)(KYPDEVICE lpDevice, LPCSTR lpszDocName);
    // Draws `cbText` bytes of ANSI text in `lpFont` with the top-left of the
    // first character cell at (x, y) (the baseline is tmAscent lower). Each
    // character's advance is in `lpDx` (cbText entries, never null: the GDI's
    // layout, from the driver's own widths unless the program gave others).
    // `crBack` is the colour of the cells' background, or
    // KY_PRINT_NO_BACKGROUND.
    int(WINAPI* Text)(KYPDEVICE lpDevice, int x, int y, const KYPRINTFONT* lpFont, LPCSTR lpText,
                      int cbText, const int* lpDx, COLORREF crText, COLORREF crBack,
                      const KYPRINTCLIP* lpClip);
    // Draws a line from (x1, y1) to (x2, y2), the end point left out as
    // LineTo leaves it out. Never called with a PS_NULL pen.
    int(WINAPI* Line)(KYPDEVICE lpDevice, int x1, int y1, int x2, int y2, const KYPRINTPEN* lpPen,
                      const KYPRINTCLIP* lpClip);
    // Fills `lpRect` (right and bottom outside) with `lpBrush` and outlines it
    // with `lpPen` inside it; either may be null for none.
    int(WINAPI* Rectangle)(KYPDEVICE lpDevice, const RECT* lpRect, const KYPRINTPEN* lpPen,
                           const KYPRINTBRUSH* lpBrush, const KYPRINTCLIP* lpClip);
    // Ends the current page (NEWFRAME), blank or not; the next drawing goes
    // on a new page.
    int(WINAPI* EndPage)(KYPDEVICE lpDevice);
    // Ends the document. The GDI ends a page that has drawing on it first.
    int(WINAPI* EndDoc)(KYPDEVICE lpDevice);
    // Abandons the document: nothing of it is left behind (no partial file,
    // no job). Called after a failure or an abort, and at DeleteDC with a
    // document open. Answers like the others; the GDI does not retry.
    int(WINAPI* AbortDoc)(KYPDEVICE lpDevice);
    // Closes the device and frees it (DeleteDC); never called with a
    // document open.
    void(WINAPI* Close)(KYPDEVICE lpDevice);
    // Optional (may be null): an escape the GDI does not handle itself, such
    // as SETCOPYCOUNT, answered as Escape answers it; QUERYESCSUPPORT for such
    // an escape comes here too. Not called on an information context.
    int(WINAPI* Escape)(KYPDEVICE lpDevice, int nEscape, int cbInput, LPCSTR lpInData,
                        void* lpOutData);
};

// The type of a driver's KY_PRINTER_DRIVER_ENTRY.
using LPFNKYPRINTERDRIVER = const KYPRINTERDRIVER*(WINAPI*)(DWORD dwVersion);

#pragma GCC visibility pop
