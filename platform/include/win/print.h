// Printing: printer escapes, the device mode a driver keeps, and the entries a
// printer driver module exports. A printer DC is made with CreateDC (win/gdi.h)
// from a driver name, a device name, a port and optional initialisation data
// (a DEVMODE); drawing on it uses the ordinary GDI calls, and a document is
// framed by the escapes below.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

// ---- Escapes ------------------------------------------------------------------------------
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define SETCOLORTABLE 4
#define GETCOLORTABLE 5
#define FLUSHOUTPUT 6
#define DRAFTMODE 7
#define QUERYESCSUPPORT 8
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define GETSCALINGFACTOR 14
#define SETCOPYCOUNT 17

// Failures of a printing escape (all negative).
#define SP_NOTREPORTED 0x4000
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

// Called by the platform while a document is produced (at least once per page
// and repeatedly during long spooling) with the DC and 0 or an SP_ code; FALSE
// ends the job, the running escape then answers SP_APPABORT.
using ABORTPROC = BOOL(CALLBACK*)(HDC hdc, int nCode);

// Sends an escape to the device of `hdc`. Answers > 0 on success, 0 when the
// escape is not implemented, or a negative SP_ code on failure.
//   QUERYESCSUPPORT  in: the escape number (an int)          answers: nonzero if supported
//   SETABORTPROC     in: the ABORTPROC itself as the pointer
//   STARTDOC         in: the document name, cbInput its length
//   NEWFRAME         ends the page (the next drawing starts a new one)
//   ENDDOC / ABORTDOC
//   GETPHYSPAGESIZE / GETPRINTINGOFFSET   out: a POINT in device units
int Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData);

// ---- The device mode ----------------------------------------------------------------------
#define CCHDEVICENAME 32
#define DM_SPECVERSION 0x300

// dmFields bits.
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_USER 256

#define DMBIN_UPPER 1
#define DMBIN_LOWER 2
#define DMBIN_MANUAL 4
#define DMBIN_AUTO 7

#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

#define DMDUP_SIMPLEX 1

// Settings of a printer; a driver keeps dmDriverExtra private bytes right
// after it, so a whole device mode is dmSize + dmDriverExtra bytes. Paper
// length and width are in tenths of a millimetre.
struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
};
using LPDEVMODE = DEVMODE*;

// Modes of a driver's ExtDeviceMode (0 asks for the size of its device mode).
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_OUT_DEFAULT DM_UPDATE

// A driver's "EXTDEVICEMODE" entry: with mode 0 answers the size of its whole
// device mode; otherwise starts from the driver's defaults for the device
// (from `lpProfile`, or WIN.INI's section named after the device when null),
// merges `lpdmInput` (DM_MODIFY), shows the setup dialog owned by `hwnd`
// (DM_PROMPT), copies the result to `lpdmOutput` (DM_COPY) and writes it as
// the new defaults (DM_UPDATE). Answers IDOK or IDCANCEL, or a negative value
// on failure.
using LPFNDEVMODE = int(WINAPI*)(HWND hwnd, HINSTANCE hDriver, LPDEVMODE lpdmOutput,
                                 LPSTR lpszDevice, LPSTR lpszPort, LPDEVMODE lpdmInput,
                                 LPSTR lpszProfile, WORD wMode);
// A driver's "DEVICEMODE" entry: shows its setup dialog and writes what the
// user confirms as the device's defaults.
using LPFNOLDDEVMODE = void(WINAPI*)(HWND hwnd, HINSTANCE hDriver, LPSTR lpszDevice,
                                     LPSTR lpszPort);

#pragma GCC visibility pop
