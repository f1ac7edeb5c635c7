// Searching the active pad for the search text.
#pragma once

#include "windows.h"

// The first place where `find` (findLen bytes) occurs in `text` (textLen
// bytes), searched from the selection (start, end): forward, the first
// occurrence that begins at or after end; backward, the last one that ends at
// or before start. Never wraps around. Without caseSensitive only 'A'-'Z' are
// folded to 'a'-'z', on both sides; no other byte is. Answers the position, or
// -1 when there is none. An empty `find` is found at end (forward) or at
// start (backward).
LONG FindInText(LPCSTR text, UINT textLen, LPCSTR find, UINT findLen, UINT start, UINT end,
                BOOL backward, BOOL caseSensitive);

// Searches the active pad's edit control for szFindText (with fCaseSensitive)
// from its selection, reading the control's buffer in place: a match becomes
// the selection (and is scrolled into view); otherwise "Cannot find text: %s"
// shows in a box owned by `owner` and the selection stays. Nothing happens
// when no pad is active.
void SearchPad(HWND owner, BOOL backward);
