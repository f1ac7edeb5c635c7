// Command Time/Date: the date and time stamp put into a pad.
#pragma once

#include "windows.h"

// The most characters a pad may hold with a stamp put into it.
#define STAMP_TEXT_LIMIT 16384

// Replaces the selection of the pad's edit control with the stamp of
// FormatDateTimeStamp (at the caret when nothing is selected), unless the
// pad's text length plus the stamp's length would exceed STAMP_TEXT_LIMIT
// (the selection is not subtracted): then it only beeps.
void InsertDateTimeStamp(HWND pad);
