// The application state: one record of globals per running instance, in the
// instance's data segment (after its 16-byte header), all zero at start.
// Texts are zero-terminated byte strings of the sizes given; handles and flags
// are 16-bit.
#pragma once

#include <cstddef>
#include <type_traits>

#include "windows.h"

struct AppState {
    HINSTANCE hInst;       // this copy of the program
    HWND hwndFrame;        // the frame window; owner of dialogs and message boxes
    HWND hwndClient;       // the MDI client
    HWND hwndActivePad;    // the active pad; 0 exactly when no pad is open
    HWND hwndActiveEdit;   // the active pad's edit control, or 0
    HWND hwndDba;          // the DBA's main window, or 0
    HACCEL hAccel;         // the accelerator table "KyAccelerators"
    HCURSOR hWaitCursor;   // the system hourglass cursor
    char szCaption[65];    // string 25: frame title and caption of every message box
    char szUserId[65];     // database user id
    char szPassword[65];   // database password
    char szDateStamp[34];  // build stamps shown in the About box
    char szTimeStamp[34];
    char szVersionStamp[34];
    // The registered messages: one block of six words in this order, copied
    // whole by a later instance from the first.
    WORD msgInitiate;
    WORD msgLogOff;
    WORD msgLogOn;
    WORD msgQuery;
    WORD msgResponse;
    WORD msgStatus;
    WORD fAcknowledge;   // 0 or MF_CHECKED
    WORD fWarnOnClose;   // 0 or MF_CHECKED
    WORD fOutputToFile;  // 0 or 1
    WORD fOverwrite;     // 0 or 1
    char szOutputPath[260];
    WORD fDlgOutputToFile;  // working state of the Output To File dialog
    WORD fDlgOverwrite;
    char* pszDlgOutputPath;
    WORD pendingSpaces;  // spaces still owed by the result decoder
    char szFindText[65];
    WORD fCaseSensitive;
    char szPathBuf[260];  // shared scratch buffer for file names
    WORD printerLevel;    // 0 no printer, 1 a printer DC can be made, 2 ExtDeviceMode too
    char szPrinterSpec[160];
    char* pszPrinterDriver;  // into szPrinterSpec
    char* pszPrinterPort;    // into szPrinterSpec
    HLOCAL hDevMode;
    HWND hDlgPrint;
    WORD fAbortPrint;
    WORD printLine;
    WORD printLineCount;
    WORD printLineHeight;
    WORD printPageHeight;
    WORD printPageCount;
    char szPrintDevice[640];
};

static_assert(std::is_trivially_copyable_v<AppState>, "the state lives in raw segment bytes");
static_assert(offsetof(AppState, msgStatus) - offsetof(AppState, msgInitiate) == 10,
              "the six message numbers are one block of six words");

// The state record of the running instance (in the current task's segment).
AppState& App();
