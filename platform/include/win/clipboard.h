// The clipboard: one set of data blocks shared by every program of the
// desktop, each block in one format. A program opens the clipboard, reads or
// (after EmptyClipboard) replaces its data, and closes it again. Data handed to
// SetClipboardData are global blocks; the clipboard owns them from then on and
// frees them when it is emptied. CF_TEXT is zero-terminated Windows-1252 text
// with CR LF line ends.
#pragma once

#include "win/types.h"

#pragma GCC visibility push(default)

// Standard clipboard formats.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

// Opens the clipboard for `hwnd` (which may be 0). FALSE when it is already
// open, for this or another window.
BOOL OpenClipboard(HWND hwnd);
// Closes it; FALSE when it was not open.
BOOL CloseClipboard();
// Frees every block, sends WM_DESTROYCLIPBOARD to the previous owner and makes
// the window that opened the clipboard its owner. FALSE unless open.
BOOL EmptyClipboard();
// Puts `hMem` (a global block, or 0 to render on request with
// WM_RENDERFORMAT) under `uFormat`, freeing a block held there before.
// Answers hMem, or 0 when the clipboard is not open or the format is 0.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The block held under `uFormat` (the clipboard keeps owning it: do not free
// it, and copy what you need before closing), or 0. The clipboard must be open.
HANDLE GetClipboardData(UINT uFormat);
// TRUE when the clipboard holds data in `uFormat`; no need to open it.
BOOL IsClipboardFormatAvailable(UINT uFormat);
// The number of formats held, and the format after `uFormat` (0 for the
// first; 0 after the last or when the clipboard is not open).
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT uFormat);
// The window that last emptied the clipboard, and the window that has it open.
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

#pragma GCC visibility pop
