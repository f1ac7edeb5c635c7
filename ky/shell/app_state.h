// The application state: one record of globals per running copy of KY, kept
// at the start of the copy's data segment (all zero at start: empty texts, no
// windows). Handles and flags are 16 bits; texts are zero-terminated and sized
// as declared. Every module reaches the record through App().
#pragma once

#include <cstddef>
#include <type_traits>

#include "windows.h"

// Sizes of the data segment's local heap (initial; it grows to fill the
// segment) and stack reserve, as the program declares them.
#define KY_HEAP_SIZE 0x1000
#define KY_STACK_SIZE 0x1400

// Text sizes of the record, terminator included.
#define KY_NAME_SIZE 65      // caption, user id, password, search text
#define KY_STAMP_SIZE 34     // build stamps
#define KY_PATH_SIZE 260     // full paths and the shared path scratch buffer
#define KY_PRINTER_SIZE 160  // the [windows] device= entry
#define KY_DEVICE_SIZE 640   // text of the print progress dialog

// The pad window words: byte indexes into a pad's 8 window extra bytes.
#define PAD_EDIT 0      // the pad's edit control
#define PAD_CHANGED 2   // 1: the text changed since it was loaded or saved
#define PAD_UNTITLED 4  // 1: the pad has no file; its title is "UNTITLED"
#define PAD_WRAP 6      // 1: word wrap is on
#define PAD_EXTRA_BYTES 8

struct AppState {
    HINSTANCE hInst;                // this copy of the program
    HWND hwndFrame;                 // the frame window: owner of dialogs and message boxes
    HWND hwndClient;                // the MDI client
    HWND hwndActivePad;             // the active pad; 0 exactly when no pad is open
    HWND hwndActiveEdit;            // the active pad's edit control, or 0
    HWND hwndDba;                   // the Database Administrator's main window, or 0
    HACCEL hAccel;                  // the accelerator table "KyAccelerators"
    HCURSOR hWaitCursor;            // the system hourglass
    char szCaption[KY_NAME_SIZE];   // "Query Editor": frame title, caption of every box
    char szUserId[KY_NAME_SIZE];    // database user id, at most 64 characters
    char szPassword[KY_NAME_SIZE];  // database password, at most 64 characters
    char szDateStamp[KY_STAMP_SIZE];
    char szTimeStamp[KY_STAMP_SIZE];
    char szVersionStamp[KY_STAMP_SIZE];
    // The registered message numbers: one block of six words in this order,
    // copied whole by a later copy of the program from the first.
    UINT msgInitiate;
    UINT msgLogOff;
    UINT msgLogOn;
    UINT msgQuery;
    UINT msgResponse;
    UINT msgStatus;
    WORD fAcknowledge;                // 0 or MF_CHECKED (8)
    WORD fWarnOnClose;                // 0 or MF_CHECKED (8)
    WORD fOutputToFile;               // 1: results go to the output file
    WORD fOverwrite;                  // 1: the output file is overwritten rather than appended to
    char szOutputPath[KY_PATH_SIZE];  // full path of the output file
    // Working state of the Output To File dialog while it is open.
    WORD fDlgOutputToFile;
    WORD fDlgOverwrite;
    LPSTR pszDlgOutputPath;         // KY_PATH_SIZE bytes
    WORD pendingSpaces;             // spaces still owed by the result decoder
    char szFindText[KY_NAME_SIZE];  // search text, at most 64 characters
    WORD fCaseSensitive;            // 1: searches compare case-sensitively
    char szPathBuf[KY_PATH_SIZE];   // shared scratch buffer for file names
    WORD printerLevel;              // 0 no printer, 1 a printer DC can be made, 2 ExtDeviceMode too
    char szPrinterSpec[KY_PRINTER_SIZE];  // device, driver and port, split in place
    LPSTR pszPrinterDriver;               // into szPrinterSpec
    LPSTR pszPrinterPort;                 // into szPrinterSpec
    HLOCAL hDevMode;                      // printer settings from Printer Setup, or 0
    HWND hDlgPrint;                       // progress dialog of the running print job
    WORD fAbortPrint;                     // the user cancelled the print job
    WORD printLine;
    WORD printLineCount;
    WORD printLineHeight;
    WORD printPageHeight;
    WORD printPageCount;
    char szPrintDevice[KY_DEVICE_SIZE];  // shown ahead of " on " and the port
};

static_assert(std::is_trivially_copyable_v<AppState>, "the state lives in raw segment bytes");
static_assert(offsetof(AppState, msgStatus) - offsetof(AppState, msgInitiate) == 5 * sizeof(UINT) &&
                  sizeof(UINT) == 2,
              "the registered message numbers are one block of six consecutive words");

// Bytes of the message-number block, and its offset in the record (what a
// later copy of the program copies from the first with GetInstanceData).
#define KY_MESSAGE_BLOCK_SIZE (6 * sizeof(UINT))
#define KY_MESSAGE_BLOCK_OFFSET offsetof(AppState, msgInitiate)

// The application state of the program running on this thread: the record at
// the start of the current task's data segment. Needs a current task whose
// state area holds an AppState (a task made with KY's layout); without one it
// answers a zero-filled record private to this thread, so that nothing crashes.
AppState& App();
