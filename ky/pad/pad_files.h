// Pads and their files.
#pragma once

#include "windows.h"

// Opens a pad: a new untitled one when `name` is NULL or empty, otherwise one
// loaded from that file (or, when the file's pad is already open, brings that
// pad to the top and answers 0). The new pad becomes the active pad. Answers
// the new pad, or after a failed load what hwndActivePad then holds.
HWND OpenPad(LPCSTR name);
