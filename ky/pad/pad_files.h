// Pads and their files: opening pads, loading a file into a pad, saving a
// pad's text, and the Save File and Open File dialogs.
#pragma once

#include "windows.h"

// The answers of WritePadFile (the message-box results they mirror).
#define WPF_CANCELLED IDCANCEL  // the user pressed Cancel on one of the messages
#define WPF_RETRY IDRETRY       // the user pressed OK on an error message: try again
#define WPF_SAVED IDYES         // the text was written
#define WPF_DECLINED IDNO       // the user answered No to "Replace existing"

// Opens a pad: a new untitled one when `name` is NULL or empty, otherwise one
// loaded from that file (or, when the file's pad is already open, brings that
// pad to the top and answers 0). The new pad becomes the active pad. Answers
// the new pad, or after a failed load what hwndActivePad then holds.
HWND OpenPad(LPCSTR name);
// Answers 1 (and brings that pad to the top) when an open pad's title is the
// fully qualified form of `name`; else 0. Fills of->szPathName with the title
// a new pad gets: the fully qualified name, or "UNTITLED" without a name.
WORD FindOpenPad(LPCSTR name, LPOFSTRUCT of);
// Reads the file `name` into the pad's edit control: at most 65,535 bytes.
// Answers 1 when the whole file was loaded (the pad is then unchanged and
// titled), else 0 after a message box owned by the pad.
WORD LoadPadFile(HWND pad, LPCSTR name);
// Save on a titled pad: writes it to its title when it has changed.
void SavePad(HWND pad);
// Writes the pad's text to the file named in szPathBuf (see the WPF_ answers).
// `noReplacePrompt` leaves out the "Replace existing" question; `item` is a
// control of `owner` that gets the focus after a message or a save, or 0.
// The file is replaced whole or not at all: a write that comes up short (a
// full disk, a file-size limit) or a failed close is reported like a failed
// create, leaves the old file as it was and the pad marked changed.
WORD WritePadFile(HWND owner, HWND pad, WORD noReplacePrompt, int item);

// The Save File dialog ("DialogSaveAsDlg"), given the pad to save; ends with
// 0 when the pad was saved, 1 when cancelled.
BOOL DIALOGSAVEASDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
// The Open File dialog ("DialogOpenDlg"), given a 260-byte buffer that it
// fills with the chosen file's name (or leaves empty).
BOOL DIALOGOPENDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
